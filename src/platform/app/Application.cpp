/*
 * Carries a run from start to exit code: data folder, backend, clock and replay, startup steps,
 * then the start scene and a loop of frames until quit_ is set. In each frame the backend gives
 * the times, the replay notes or replaces them, events are pumped, and the engine runs and is
 * presented. The static functions reach the running instance through current_ and fall back to
 * fixed answers when there is none. Steps have to be added before Run reaches them, as it walks
 * each list once.
 */
#include "platform/app/Application.h"

#include <signal.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/ads/AdOverlay.h"
#include "platform/app/BuildVersion.h"
#include "platform/app/Replay.h"
#include "platform/app/SceneDump.h"
#include "platform/app/ScriptRunner.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/device/SystemInfo.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/PlayerPrefs.h"

namespace platform {
namespace {
// Being a local static, the list exists from its first use, so steps can be added even while other
// files' globals are still being initialised.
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
// A signal may arrive in the middle of any operation, so the handler only stores its number; Loop
// does the logging and quitting at the top of a frame.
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
    playsHeadless_ = backend_->headless();
}

Application::~Application() {
    // The test keeps an older instance's destruction from clearing the pointer of a newer one.
    if (current_ == this) current_ = nullptr;
}

void Application::AddStartupStep(StartupStep step) {
    StartupSteps().push_back(std::move(step));
}
void Application::AddShutdownStep(std::function<void()> step) {
    ShutdownSteps().push_back(std::move(step));
}

std::string Application::ResolveDataPath(const AppOptions& options, std::string& error) {
    return SystemInfo::ResolveDataFolder(options.dataDir, error);
}

int Application::Run() {
    CatchStopSignals();
    std::string error;
    // An empty path is the sign of failure, with the reason in error.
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
    // This has to come before the startup steps: it checks whether the settings file exists, and
    // the step that opens the store could create it.
    if (int code = StartClockAndReplay(); code != 0) return code;
    // Steps run in the order they were added, and the first non-zero code skips the rest.
    for (auto& step : StartupSteps())
        if (int code = step(options_); code != 0) {
            backend_->Shutdown();  // the window and the sound device close on this path too
            Clock::UseSystem();
            // kEndRun is -1 and only means something inside the program, so it becomes 0 before
            // the recording and the process see it.
            if (code == kEndRun) code = kExitOk;
            Replay::Finish(code);
            return code;
        }

    // The services below learn what they need of this run here, rather than asking it.
    SystemInfo::SetApplicationFolder(dataPath_);
    RenderSystem::ScheduleScreenshot(options_.screenshot, options_.screenshotFrame);
    AdOverlay::ShowInWindow(!backend_->headless());
    {
        // The block destroys the engine before the shutdown steps close the store and the backend
        // shuts down.
        Engine engine;
        if (!SceneManager::LoadScene(options_.startScene)) {
            std::fprintf(stderr, "rondafel: cannot load the start scene \"%s\"\n",
                         options_.startScene.c_str());
            exitCode_ = kExitUsage;
        } else {
            Loop(engine);
            // The script's verdict counts only if nothing has set another code before it.
            if (exitCode_ == kExitOk) exitCode_ = ScriptRunner::EndOfRunCode();
            engine.BroadcastQuit();
            if (!options_.dumpScene.empty()) DumpScene(options_.dumpScene);
        }
    }
    // Reverse order stops a step's service before those it was started on top of. A step may still
    // change the exit code through FailExit, so the code is read only after this loop.
    for (auto it = ShutdownSteps().rbegin(); it != ShutdownSteps().rend(); ++it)
        (*it)();
    AdOverlay::ShowInWindow(false);
    RenderSystem::ScheduleScreenshot("", 0);
    SystemInfo::SetApplicationFolder({});
    backend_->Shutdown();
    Clock::UseSystem();
    Replay::Finish(exitCode_);
    return exitCode_;
}

// The seed, the start of the local clock, and the replay being recorded or played.
int Application::StartClockAndReplay() {
    const ReplayHeader* replay = Replay::loaded();
    // A replay's seed wins over the option's; with neither and no recording, the generator is not
    // seeded here.
    std::optional<uint32_t> seed = replay ? std::optional(replay->seed) : options_.seed;
    // A recorded run always has a seed, so that its replay draws the same numbers.
    if (!seed && !options_.record.empty()) seed = std::random_device{}();
    if (seed) Random::InitState(*seed);
    Time::Reset();

    // The system's time is only the default: a replay puts its recorded start here, and a headless
    // run the parsed date option.
    DateTime start = Clock::SystemNow();
    if (replay) {
        start = DateTime{replay->startTicks};
        Clock::SetUtcOffset(TimeSpan{replay->utcOffsetTicks});
        // The game follows the recording's mode, so a run recorded headless takes the same
        // branches when it is replayed in a window.
        playsHeadless_ = replay->headless;
        if (!replay->freshSave)
            Log::Warning(
                "replay: the recorded run started on a save of its own; this one "
                "plays on the save in " +
                dataPath_);
    } else if (backend_->headless() && !options_.date.empty()) {
        auto parsed = DateTime::Parse(options_.date);
        if (!parsed) {
            std::fprintf(stderr, "rondafel: --date \"%s\" is not a date-time\n",
                         options_.date.c_str());
            return kExitUsage;
        }
        start = *parsed;
    }
    // Headless runs, recorded runs and replays keep a local clock that advances with the
    // frames' clock; a window otherwise shows the system's.
    if (backend_->headless() || replay || !options_.record.empty())
        Clock::SetSource(
            [start] { return start.AddSeconds(Time::realtimeSinceStartupAsDouble()); });

    if (!options_.record.empty()) {
        ReplayHeader h;
        h.version = kBuildVersion;
        // The seed is set by now, since a recording without one drew it above.
        h.seed = *seed;
        h.startTicks = start.ticks;
        h.utcOffsetTicks = Clock::UtcOffset().ticks;
        h.headless = backend_->headless();
        // Noted so that a replay can warn when the recorded run began on existing progress.
        h.freshSave =
            !std::filesystem::exists(std::filesystem::path(dataPath_) / PlayerPrefs::kFileName);
        h.args = options_.playArgs;
        std::string error;
        if (!Replay::StartRecording(options_.record, h, error)) {
            std::fprintf(stderr, "rondafel: --record: %s\n", error.c_str());
            return kExitUsage;
        }
    }
    return 0;
}

void Application::Loop(Engine& engine) {
    // A window plays a replay at the recorded pace.
    auto paceStart = std::chrono::steady_clock::now();
    bool pace = Replay::replaying() && !backend_->headless();
    bool windowTimes = !backend_->headless() && !options_.fixedStepWindowed;
    std::vector<float> workMs;
    while (!quit_) {
        // The exit code follows the shell's custom of 128 plus the signal: SIGINT, 2, gives 130
        // and SIGTERM, 15, gives 143.
        if (int signal = g_stopSignal) {
            Log::Info(std::string("rondafel: ") +
                      (signal == SIGINT ? "interrupted" : "terminated") + ", shutting down");
            Quit(128 + signal);
            break;
        }
        // The delta has to be taken before Realtime, because in the headless backend it is
        // NextDelta that advances the virtual time.
        float dt = backend_->NextDelta();
        double realtime = backend_->Realtime();
        // Both times go by reference: a replay overwrites them, so the pacing and Time below use
        // the recorded values.
        if (!Replay::BeginFrame(dt, realtime, windowTimes)) break;  // the replay is over
        // A frame recorded at 2.5 waits until 2.5 s after paceStart; a late frame does not wait,
        // so delays do not add up.
        if (pace)
            std::this_thread::sleep_until(paceStart + std::chrono::duration<double>(realtime));
        Time::BeginFrame(dt, realtime);
        auto workStart = std::chrono::steady_clock::now();
        backend_->PumpEvents();
        // A replay feeds its recorded input here, after the live events were pumped and their
        // input dropped.
        Replay::AfterEvents();
        if (quit_) {
            // The window asked to quit before the frame ran.
            Replay::Input({ReplayEvent::Kind::Quit, exitCode_});
            // The break skips the usual EndFrame, so the frame holding the quit event is closed
            // here.
            Replay::EndFrame();
            break;
        }
        engine.RunFrame();
        backend_->Present();
        if (!options_.frameTimes.empty())
            workMs.push_back(std::chrono::duration<float, std::milli>(
                                 std::chrono::steady_clock::now() - workStart)
                                 .count());
        Replay::EndFrame();
        // A negative limit means none. The test follows the frame, so a limit of 0 still lets one
        // run.
        if (options_.frames >= 0 && Time::frameCount() >= options_.frames) quit_ = true;
        if (options_.seconds >= 0 && Time::timeAsDouble() >= options_.seconds) quit_ = true;
    }
    if (!options_.frameTimes.empty()) WriteFrameTimes(options_.frameTimes, workMs);
}

// One line a frame: its number from 1 and the milliseconds of work.
void Application::WriteFrameTimes(const std::string& file, const std::vector<float>& workMs) {
    std::string text;
    char line[48];
    for (size_t i = 0; i < workMs.size(); ++i) {
        // A third entry of 16.6667 gives the line "3 16.667".
        std::snprintf(line, sizeof line, "%zu %.3f\n", i + 1, workMs[i]);
        text += line;
    }
    std::string error;
    if (!WriteFileAtomically(file, text, error)) {
        Log::Error("frame times: " + error);
        FailExit(kExitUsage);
    }
}

void Application::DumpScene(const std::string& file) {
    std::string error;
    // With the replace handler, invalid UTF-8 in a name or text becomes a replacement character;
    // the default handler would throw.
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
    // The first quit decides the code: Quit(0) followed by Quit(4) ends with 0.
    if (!current_->quit_) current_->exitCode_ = exitCode;
    current_->quit_ = true;
}

void Application::FailExit(int exitCode) {
    // Only a code of 0 is replaced, and quit_ is left alone, so this does not end the run.
    if (current_ && current_->exitCode_ == kExitOk) current_->exitCode_ = exitCode;
}

bool Application::isQuitting() {
    return current_ && current_->quit_;
}
bool Application::isHeadless() {
    return !current_ || current_->playsHeadless_;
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
    // Unchanged states are dropped before Replay::Input, so a recording holds real changes only.
    // The flag changes after that call, so a live pause refused during a replay leaves no trace.
    if (!current_ || current_->paused_ == paused || !Engine::Exists()) return;
    if (!Replay::Input({ReplayEvent::Kind::Pause, paused ? 1 : 0})) return;
    current_->paused_ = paused;
    Engine::Get().BroadcastPause(paused);
}

const AppOptions& Application::options() {
    return current_ ? current_->options_ : DefaultOptions();
}

}  // namespace platform
