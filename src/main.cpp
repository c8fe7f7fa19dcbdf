// rondafel: the game. Windowed where a window backend exists and was not refused,
// headless (null video and audio, fixed-step loop) with --headless.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>

#include "CommandLineVersion.h"
#include "platform/app/Application.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "shell/AppSetup.h"

int main(int argc, char** argv) {
    platform::AppOptions o;
    shell::ShellOptions shellOptions;
    CLI::App cli{"Rondafel: ram the other balls off the floating arena."};
    cmdline::Conventions(cli, "rondafel");
    cli.add_flag("--headless", o.headless, "run without a window or sound, as fast as possible");
    cli.add_option("--data-dir", o.dataDir, "folder of the saves and settings");
    cli.add_option("--config", o.configFile,
                   "endpoint settings file (default: rondafel.json in the data folder)");
    cli.add_option("--seed", o.seed, "seed of the random generator");
    cli.add_option("--frames", o.frames, "quit after this many frames")->check(cmdline::AtLeast(0));
    cli.add_option("--seconds", o.seconds, "quit after this much game time")
        ->check(cmdline::AtLeast(0));
    cli.add_option("--fixed-dt", o.fixedDt, "frame time of a headless run in seconds")
        ->check(cmdline::Between(0.0001, 1.0));
    cli.add_flag("--realtime", o.realtime, "pace a headless run to the wall clock");
    cli.add_option("--date", o.date,
                   "local date-time a headless run starts at (\"2026-12-22 10:00:00\")");
    cli.add_option("--dump-scene", o.dumpScene, "write the live object tree as JSON at exit");
    auto* logFile = cli.add_option("--log-file", o.logFile, "also write the log to this file");
    bool verbose = false, quiet = false;
    auto* verboseFlag = cli.add_flag("-v,--verbose", verbose, "show the debug lines too");
    cli.add_flag("-q,--quiet", quiet, "show warnings and errors only")->excludes(verboseFlag);
    cli.add_option("--start-scene", o.startScene, "scene to start with");
    cli.add_option("--start-module", shellOptions.startModule,
                   "module the shell starts with (default: the root game)");
    cli.add_option("--dump-data", shellOptions.dumpData,
                   "write the data center's texts and numbers as JSON at exit");
    std::string window;
    cli.add_option("--window", window, "window size in pixels, WxH (default 540x960)")
        ->check([](const std::string& v) {
            int w = 0, h = 0;
            char x = 0;
            return std::sscanf(v.c_str(), "%d%c%d", &w, &x, &h) == 3 && (x == 'x' || x == 'X') &&
                           w > 0 && h > 0 && w <= 16384 && h <= 16384
                       ? std::string()
                       : std::string("expected WxH, for example 540x960");
        });
    cli.add_flag("--fullscreen", o.fullscreen, "fill the screen");
    cli.add_option("--screenshot", o.screenshot, "write frame --screenshot-frame as this PNG file");
    cli.add_option("--screenshot-frame", o.screenshotFrame,
                   "frame number of --screenshot (default 60)")
        ->check(cmdline::AtLeast(0));
    cli.add_option("--script", o.script, "run the input commands of this file");
    shell::AddOptions(cli, shellOptions)->excludes(logFile);
    if (int code = cmdline::Parse(cli, argc, argv); code >= 0) return code;
    if (verbose) platform::Log::SetLevel(platform::LogLevel::Debug);
    if (quiet) platform::Log::SetLevel(platform::LogLevel::Warning);
    if (!o.screenshot.empty() && o.headless)
        return cmdline::Refuse("rondafel",
                               "--screenshot needs a renderer, which --headless has not "
                               "(SDL_VIDEODRIVER=offscreen draws without a display)");

    if (!window.empty()) std::sscanf(window.c_str(), "%d%*c%d", &o.windowWidth, &o.windowHeight);
    if (int code = shell::Prepare(o, shellOptions); code != 0) return code;

    std::unique_ptr<platform::AppBackend> backend;
    if (!o.headless) backend = platform::AppBackend::CreateWindowed();
    if (!backend) {
        if (!o.screenshot.empty())
            return cmdline::Refuse("rondafel",
                                   "--screenshot needs a renderer, which this build has not");
        if (!o.headless) platform::Log::Info("no window backend in this build: running headless");
        o.headless = true;
        backend = std::make_unique<platform::HeadlessBackend>();
    }
    platform::PlayerPrefs::InstallAppSteps();
    platform::Application app(o, std::move(backend));
    return app.Run();
}
