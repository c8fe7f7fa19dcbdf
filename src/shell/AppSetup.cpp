#include "shell/AppSetup.h"

#include <stdlib.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "CommandLine.h"
#include "game/arena/BotMatchRunner.h"
#include "game/arena/ShowFPS_OnGUI.h"
#include "platform/ads/AdNetworks.h"
#include "platform/app/Application.h"
#include "platform/assets/Content.h"
#include "shell/Const.h"
#include "shell/GameInfo.h"
#include "shell/KRMain.h"
#include "shell/LogWriteOut.h"
#include "shell/XDebug.h"

namespace shell {

CLI::Option* AddOptions(CLI::App& cli, ShellOptions& options) {
    cli.add_option("--ads", options.ads,
                   "simulated advertising networks, e.g. "
                   "\"admob:fill=0.9,latency=0.8;mintegral:fill=0.5,latency=2\" "
                   "(keys fill, latency, loaderror, showerror, earlyclose, length, seed)");
    auto* autoplay =
        cli.add_flag("--autoplay", options.autoplay,
                     "play bot matches (windowed, or as fast as possible with --headless)");
    cli.add_option("--matches", options.matches, "number of bot matches")
        ->check(cmdline::AtLeast(1))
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
        ->check(cmdline::AtLeast(0))
        ->needs(autoplay);
    cli.add_flag("--show-fps", options.showFps, "show the frame rate and the screen size");
    return cli.add_flag("--log", options.stateLog,
                        "also write the log to rondafel.log in $XDG_STATE_HOME/rondafel "
                        "(default ~/.local/state/rondafel)");
}

namespace {

// $XDG_STATE_HOME/rondafel/rondafel.log, else ~/.local/state/rondafel/rondafel.log; the
// folder is made. Empty with `error` set when it cannot be.
std::string StateLogFile(std::string& error) {
    std::filesystem::path folder;
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg)
        folder = std::filesystem::path(xdg) / "rondafel";
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = std::filesystem::path(home) / ".local" / "state" / "rondafel";
    else {
        error = "--log: neither XDG_STATE_HOME nor HOME is set";
        return "";
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "--log: cannot create " + folder.string() + ": " + ec.message();
        return "";
    }
    return (folder / "rondafel.log").string();
}

// Whether FILE could be written, without writing it: an existing file must be writable,
// a new one needs a writable folder.
bool Writable(const std::string& file, std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path path(file);
    if (fs::is_directory(path, ec)) {
        why = "is a folder";
        return false;
    }
    if (fs::exists(path, ec)) {
        if (access(file.c_str(), W_OK) == 0) return true;
        why = "is not writable";
        return false;
    }
    fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    if (!fs::is_directory(folder, ec)) {
        why = "is in a folder that does not exist (" + folder.string() + ")";
        return false;
    }
    if (access(folder.c_str(), W_OK) != 0) {
        why = "is in a folder that is not writable (" + folder.string() + ")";
        return false;
    }
    return true;
}

// The keys of the modules the content holds: the folders under Games/ with a setting record.
std::vector<std::string> ModuleKeys() {
    std::vector<std::string> keys;
    for (const auto& root : platform::Content::Roots()) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(root / "Games", ec)) {
            std::string key = entry.path().filename().string();
            std::string setting =
                fmt::format(fmt::runtime(Korvo::Main::Const::SettingPathFormat), key);
            if (std::filesystem::is_regular_file(root / (setting + ".json"), ec) &&
                std::find(keys.begin(), keys.end(), key) == keys.end())
                keys.push_back(key);
        }
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Bot matches play on a save of their own unless --data-dir names one: the player's save
// is not touched, and the same seed gives the same matches on every run, in the window too
// (its frames step by the fixed frame time).
int PrepareAutoplay(platform::AppOptions& options, const ShellOptions& shellOptions) {
    std::string why;
    if (!shellOptions.report.empty() && !Writable(shellOptions.report, why))
        return cmdline::Refuse("rondafel", "--report " + shellOptions.report + " " + why);
    if (shellOptions.map >= 0) {
        int maps = Korvo::Rondafel::BotMatchRunner::MapVariants();
        if (shellOptions.map >= maps)
            return cmdline::Refuse("rondafel", "--map must be from 0 to " +
                                                   std::to_string(maps - 1) + ", not " +
                                                   std::to_string(shellOptions.map));
    }
    options.fixedStepWindowed = true;
    if (!options.seed) options.seed = std::random_device{}();
    if (options.dataDir.empty()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "rondafel-autoplay-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "rondafel: cannot create a data folder for the bot matches\n");
            return platform::Application::kExitStore;
        }
        options.dataDir = pattern;
        platform::Application::AddShutdownStep([pattern] {
            std::error_code ignored;
            std::filesystem::remove_all(pattern, ignored);
        });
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

}  // namespace

int Prepare(platform::AppOptions& options, const ShellOptions& shellOptions) {
    if (!shellOptions.startModule.empty()) {
        std::vector<std::string> modules = ModuleKeys();
        if (std::find(modules.begin(), modules.end(), shellOptions.startModule) == modules.end())
            return cmdline::Refuse(
                "rondafel", "--start-module " + shellOptions.startModule + " is not a module (" +
                                fmt::format("{}", fmt::join(modules, ", ")) + ")");
    }
    Korvo::Main::KRMain::StartModule = shellOptions.startModule;
    Korvo::Main::KRMain::DumpDataFile = shellOptions.dumpData;
    Korvo::Rondafel::ShowFPS_OnGUI::enabledByOption() = shellOptions.showFps;
    if (shellOptions.autoplay)
        if (int code = PrepareAutoplay(options, shellOptions); code != 0) return code;
    std::string error;
    if (!shellOptions.ads.empty() && !platform::AdNetworks::Configure(shellOptions.ads, error)) {
        return cmdline::Refuse("rondafel", "--ads: " + error);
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
    if (shellOptions.stateLog) {
        options.logFile = StateLogFile(error);
        if (options.logFile.empty()) return cmdline::Refuse("rondafel", error);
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
