#include "platform/app/Application.h"

#include <signal.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/app/SceneDump.h"
#include "platform/app/ScriptRunner.h"
#include "platform/assets/SceneManager.h"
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
// SIGINT and SIGTERM end the run through the usual shutdown at the next frame; the handler
// gives way to the default one, so a second signal ends a stuck shutdown at once.
volatile std::sig_atomic_t g_stopSignal = 0;
extern "C" void OnStopSignal(int signal) {
    g_stopSignal = signal;
}
void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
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
    CatchStopSignals();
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
            if (exitCode_ == kExitOk) exitCode_ = ScriptRunner::EndOfRunCode();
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
        if (int signal = g_stopSignal) {
            Log::Info(std::string("rondafel: ") +
                      (signal == SIGINT ? "interrupted" : "terminated") + ", shutting down");
            Quit(128 + signal);
            break;
        }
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
    std::ofstream out(file);
    if (!out) {
        Log::Error("cannot write the scene dump " + file);
        return;
    }
    out << SceneDump::ToJson().dump(2) << "\n";
}

void Application::Quit(int exitCode) {
    if (!current_) return;
    if (!current_->quit_) current_->exitCode_ = exitCode;
    current_->quit_ = true;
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
