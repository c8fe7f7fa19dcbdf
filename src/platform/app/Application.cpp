#include "platform/app/Application.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/app/SceneDump.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace platform {
namespace {
std::vector<Application::StartupStep>& StartupSteps() {
    static std::vector<Application::StartupStep> steps;
    return steps;
}
std::vector<std::function<void()>>& ShutdownSteps() {
    static std::vector<std::function<void()>> steps;
    return steps;
}
const AppOptions& DefaultOptions() {
    static AppOptions o;
    return o;
}
}  // namespace

Application::Application(AppOptions options, std::unique_ptr<AppBackend> backend)
    : options_(std::move(options)), backend_(std::move(backend)) {
    current_ = this;
}

Application::~Application() {
    if (current_ == this) current_ = nullptr;
}

void Application::AddStartupStep(StartupStep step) {
    StartupSteps().push_back(std::move(step));
}
void Application::AddShutdownStep(std::function<void()> step) {
    ShutdownSteps().push_back(std::move(step));
}

std::string Application::ResolveDataPath(const AppOptions& options, std::string& error) {
    std::filesystem::path p;
    if (!options.dataDir.empty()) {
        p = options.dataDir;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        p = std::filesystem::path(xdg) / "rondafel";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        p = std::filesystem::path(home) / ".local" / "share" / "rondafel";
    } else {
        p = std::filesystem::current_path() / "rondafel-data";
    }
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    if (ec || !std::filesystem::is_directory(p)) {
        error = "cannot create the data folder " + p.string() + ": " + ec.message();
        return "";
    }
    return std::filesystem::absolute(p).string();
}

int Application::Run() {
    std::string error;
    dataPath_ = ResolveDataPath(options_, error);
    if (dataPath_.empty()) {
        std::fprintf(stderr, "rondafel: %s\n", error.c_str());
        return kExitStore;
    }
    if (!backend_->Init(options_, error)) {
        std::fprintf(stderr, "rondafel: %s\n", error.c_str());
        return kExitUsage;
    }
    Log::Info("rondafel: data folder " + dataPath_ +
              (backend_->headless() ? ", headless" : ", windowed"));
    if (options_.seed) Random::InitState(*options_.seed);
    Time::Reset();
    if (backend_->headless()) {
        // Headless runs keep a virtual local clock that advances with the frames.
        DateTime start = Clock::SystemNow();
        if (!options_.date.empty()) {
            auto parsed = DateTime::Parse(options_.date);
            if (!parsed) {
                std::fprintf(stderr, "rondafel: --date \"%s\" is not a date-time\n",
                             options_.date.c_str());
                return kExitUsage;
            }
            start = *parsed;
        }
        AppBackend* b = backend_.get();
        Clock::SetSource([start, b] { return start.AddSeconds(b->Realtime()); });
    }
    for (auto& step : StartupSteps())
        if (int code = step(options_); code != 0) {
            backend_->Shutdown();  // the window and the sound device close on this path too
            Clock::UseSystem();
            return code;
        }

    {
        Engine engine;
        if (!SceneManager::LoadScene(options_.startScene)) {
            std::fprintf(stderr, "rondafel: cannot load the start scene \"%s\"\n",
                         options_.startScene.c_str());
            exitCode_ = kExitUsage;
        } else {
            Loop(engine);
            engine.BroadcastQuit();
            if (!options_.dumpScene.empty()) DumpScene(options_.dumpScene);
        }
    }
    for (auto it = ShutdownSteps().rbegin(); it != ShutdownSteps().rend(); ++it)
        (*it)();
    backend_->Shutdown();
    Clock::UseSystem();
    return exitCode_;
}

void Application::Loop(Engine& engine) {
    while (!quit_) {
        float dt = backend_->NextDelta();
        Time::BeginFrame(dt, backend_->Realtime());
        backend_->PumpEvents();
        if (quit_) break;
        engine.RunFrame();
        backend_->Present();
        if (options_.frames >= 0 && Time::frameCount() >= options_.frames) quit_ = true;
        if (options_.seconds >= 0 && Time::timeAsDouble() >= options_.seconds) quit_ = true;
    }
}

void Application::DumpScene(const std::string& file) {
    std::string error;
    if (!WriteFileAtomically(
            file,
            SceneDump::ToJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) +
                "\n",
            error)) {
        Log::Error("scene dump: " + error);
        FailExit(kExitUsage);
    }
}

void Application::Quit(int exitCode) {
    if (!current_) return;
    if (!current_->quit_) current_->exitCode_ = exitCode;
    current_->quit_ = true;
}

void Application::FailExit(int exitCode) {
    if (current_ && current_->exitCode_ == kExitOk) current_->exitCode_ = exitCode;
}

bool Application::isQuitting() {
    return current_ && current_->quit_;
}
bool Application::isHeadless() {
    return !current_ || current_->backend_->headless();
}

const std::string& Application::persistentDataPath() {
    static const std::string none;
    return current_ ? current_->dataPath_ : none;
}

int Application::targetFrameRate() {
    return current_ ? current_->targetFrameRate_ : -1;
}
void Application::set_targetFrameRate(int fps) {
    if (current_) current_->targetFrameRate_ = fps;
}

void Application::NotifyPause(bool paused) {
    if (!current_ || current_->paused_ == paused || !Engine::Exists()) return;
    current_->paused_ = paused;
    Engine::Get().BroadcastPause(paused);
}

const AppOptions& Application::options() {
    return current_ ? current_->options_ : DefaultOptions();
}

}  // namespace platform
