#pragma once
// The running application: the main loop over a backend, quit and pause, the persistent
// data folder, the target frame rate.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/AppBackend.h"
#include "platform/app/AppOptions.h"
#include "platform/core/Event.h"

namespace platform {

class Engine;

class Application {
public:
    // Exit codes of the process.
    static constexpr int kExitOk = 0;
    static constexpr int kExitUsage = 2;
    static constexpr int kExitStore = 3;
    static constexpr int kExitScript = 4;
    // The run's main flow cannot go on (a headless run waiting for a screen that never
    // comes, a module that fails to start, the bot player stopped by an error).
    static constexpr int kExitStuck = 5;

    Application(AppOptions options, std::unique_ptr<AppBackend> backend);
    ~Application();
    static Application* Current() { return current_; }

    // Runs until quit; returns the process exit code.
    int Run();

    static void Quit(int exitCode = kExitOk);
    // A failure found on the way out (a dump that cannot be written, progress that could
    // not be saved): the run ends with `exitCode` unless it already ends with another code.
    static void FailExit(int exitCode);
    static bool isQuitting();
    // The run plays as one without a window: adverts close by themselves, bot matches skip
    // the show. A replay plays as its recording did, whatever it draws to.
    static bool isHeadless();
    static const std::string& persistentDataPath();
    static int targetFrameRate();
    static void set_targetFrameRate(int fps);
    // Focus lost or regained (window) / the device paused the app.
    static void NotifyPause(bool paused);
    static const AppOptions& options();
    AppBackend& backend() { return *backend_; }

    // Services that must start before the first scene (the settings store, ...) and stop
    // after the last frame. A startup step returning non-zero ends the run with that code;
    // one that did the run's whole work (restoring a save) returns kEndRun, and the run
    // ends with kExitOk before the first scene.
    static constexpr int kEndRun = -1;
    using StartupStep = std::function<int(const AppOptions&)>;
    static void AddStartupStep(StartupStep step);
    static void AddShutdownStep(std::function<void()> step);
    // Resolves the data folder from the options (creating it), or "" when it cannot be made.
    static std::string ResolveDataPath(const AppOptions& options, std::string& error);

private:
    void Loop(Engine& engine);
    int StartClockAndReplay();
    static void DumpScene(const std::string& file);
    static void WriteFrameTimes(const std::string& file, const std::vector<float>& workMs);

    AppOptions options_;
    std::unique_ptr<AppBackend> backend_;
    std::string dataPath_;
    bool quit_ = false;
    int exitCode_ = kExitOk;
    int targetFrameRate_ = -1;
    bool paused_ = false;
    bool playsHeadless_ = true;
    static inline Application* current_ = nullptr;
};

}  // namespace platform
