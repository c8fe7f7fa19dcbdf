#include "shell/AppSetup.h"

#include <stdlib.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <random>

#include "game/arena/BotMatchRunner.h"
#include "game/arena/ShowFPS_OnGUI.h"
#include "game/autoplay/UILintTour.h"
#include "platform/ads/AdNetworks.h"
#include "platform/app/Application.h"
#include "shell/GameInfo.h"
#include "shell/KRMain.h"
#include "shell/LogWriteOut.h"
#include "shell/XDebug.h"

namespace shell {

void AddOptions(CLI::App& cli, ShellOptions& options) {
    cli.add_option("--ads", options.ads,
                   "simulated advertising networks, e.g. "
                   "\"admob:fill=0.9,latency=0.8;mintegral:fill=0.5,latency=2\" "
                   "(keys fill, latency, loaderror, showerror, earlyclose, length, seed)");
    auto* autoplay =
        cli.add_flag("--autoplay", options.autoplay,
                     "play bot matches (windowed, or as fast as possible with --headless)");
    cli.add_option("--matches", options.matches, "number of bot matches")
        ->check(CLI::PositiveNumber)
        ->needs(autoplay);
    cli.add_option("--report", options.report, "write the bot matches' JSON report here")
        ->needs(autoplay);
    cli.add_flag("--dump-ai", options.dumpAi,
                 "add each ball's AI state, target and waypoint per second to the report")
        ->needs(autoplay);
    cli.add_flag("--autoplay-video", options.autoplayVideo,
                 "the bot player takes every rewarded video the screens offer")
        ->needs(autoplay);
    cli.add_option("--map", options.map, "play every bot match on this map variant")
        ->check(CLI::NonNegativeNumber)
        ->needs(autoplay);
    cli.add_flag("--show-fps", options.showFps, "show the frame rate and the screen size");
    auto* lint = cli.add_flag("--ui-lint", options.uiLint,
                              "open every window in turn, report layout faults, exit 1 on any");
    cli.add_option("--ui-lint-shots", options.uiLintShots,
                   "with --ui-lint: write a screenshot of every window state into this folder")
        ->needs(lint);
}

namespace {

// A fresh folder in the temporary directory, removed when the application shuts down;
// empty (reported) when it cannot be made.
std::string TemporaryDataFolder(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / name).string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "rondafel: cannot create a data folder in %s\n",
                     std::filesystem::temp_directory_path().c_str());
        return {};
    }
    platform::Application::AddShutdownStep([pattern] {
        std::error_code ignored;
        std::filesystem::remove_all(pattern, ignored);
    });
    return pattern;
}

// Bot matches play on a save of their own unless --data-dir names one: the player's save
// is not touched, and the same seed gives the same matches on every run, in the window too
// (its frames step by the fixed frame time).
int PrepareAutoplay(platform::AppOptions& options, const ShellOptions& shellOptions) {
    options.fixedStepWindowed = true;
    if (!options.seed) options.seed = std::random_device{}();
    if (options.dataDir.empty()) {
        std::string folder = TemporaryDataFolder("rondafel-autoplay-XXXXXX");
        if (folder.empty()) return platform::Application::kExitStore;
        options.dataDir = folder;
    }
    auto& bot = Korvo::Rondafel::BotMatchRunner::options();
    bot.enabled = true;
    bot.matches = shellOptions.matches;
    bot.seed = *options.seed;
    bot.report = shellOptions.report;
    bot.dumpAi = shellOptions.dumpAi;
    bot.map = shellOptions.map;
    bot.takeVideos = shellOptions.autoplayVideo;
    return 0;
}

// The layout check runs on a save of its own at a fixed step (the window backend draws off
// screen where there is no display). Its waits are for animations to settle, so unless the
// command line asks for another step it takes 20 frames a second of game time.
int PrepareUiLint(platform::AppOptions& options, const ShellOptions& shellOptions) {
    options.fixedStepWindowed = true;
    if (options.fixedDt == platform::AppOptions{}.fixedDt) options.fixedDt = 0.05f;
    if (!options.seed) options.seed = 1;
    if (options.dataDir.empty()) {
        std::string folder = TemporaryDataFolder("rondafel-ui-lint-XXXXXX");
        if (folder.empty()) return platform::Application::kExitStore;
        options.dataDir = folder;
    }
    auto& tour = Korvo::Rondafel::UILintTour::options();
    tour.enabled = true;
    tour.shots = shellOptions.uiLintShots;
    return 0;
}

}  // namespace

int Prepare(platform::AppOptions& options, const ShellOptions& shellOptions) {
    Korvo::Main::KRMain::StartModule = shellOptions.startModule;
    Korvo::Main::KRMain::DumpDataFile = shellOptions.dumpData;
    Korvo::Rondafel::ShowFPS_OnGUI::enabledByOption() = shellOptions.showFps;
    if (shellOptions.autoplay)
        if (int code = PrepareAutoplay(options, shellOptions); code != 0) return code;
    if (shellOptions.uiLint)
        if (int code = PrepareUiLint(options, shellOptions); code != 0) return code;
    std::string error;
    if (!shellOptions.ads.empty() && !platform::AdNetworks::Configure(shellOptions.ads, error)) {
        std::fprintf(stderr, "rondafel: --ads: %s\n", error.c_str());
        return platform::Application::kExitUsage;
    }
    std::string config = options.configFile;
    if (config.empty()) {
        std::string data = platform::Application::ResolveDataPath(options, error);
        if (data.empty()) {
            std::fprintf(stderr, "rondafel: %s\n", error.c_str());
            return platform::Application::kExitStore;
        }
        config = (std::filesystem::path(data) / "rondafel.json").string();
    } else if (!std::filesystem::exists(config)) {
        std::fprintf(stderr, "rondafel: settings file %s not found\n", config.c_str());
        return platform::Application::kExitUsage;
    }
    if (!Korvo::Main::GameInfo::LoadEndpoints(config, error)) {
        std::fprintf(stderr, "rondafel: %s\n", error.c_str());
        return platform::Application::kExitUsage;
    }
    if (!options.logFile.empty()) {
        auto* sink = new LogWriteOut(options.logFile);
        if (!sink->IsOpen()) {
            delete sink;
            return platform::Application::kExitUsage;
        }
        XDebug::SetWriteOut(sink);
        platform::Application::AddShutdownStep([] { XDebug::SafeReleaseWriteOut(); });
    }
    return 0;
}

}  // namespace shell
