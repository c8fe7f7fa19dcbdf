#include "game/autoplay/Autoplay.h"

#include <unistd.h>

#include <filesystem>
#include <random>

#include "game/GameMainBall.h"
#include "game/autoplay/BotMatchRunner.h"
#include "game/autoplay/ShowFPS_OnGUI.h"
#include "game/autoplay/UILintTour.h"
#include "platform/core/GameObject.h"
#include "shell/AppSetup.h"

namespace Korvo::Rondafel::Autoplay {

void AddOptions(CommandLine& cli, Options& options) {
    cli.Flag("--autoplay", options.autoplay,
             "play bot matches (windowed, or as fast as possible with --headless)");
    cli.Option("--matches", options.matches, "number of bot matches", CommandLine::Range::Positive,
               "--autoplay");
    cli.Option("--report", options.report, "write the bot matches' JSON report here", "--autoplay");
    cli.Flag("--dump-ai", options.dumpAi,
             "add each ball's AI state, target and waypoint per second to the report",
             "--autoplay");
    cli.Flag("--autoplay-video", options.autoplayVideo,
             "the bot player takes every rewarded video the screens offer", "--autoplay");
    cli.Flag("--autoplay-idle", options.autoplayIdle,
             "the player's ball gets no steering (the report says how long it survived)",
             "--autoplay");
    cli.Option("--map", options.map, "play every bot match on this map variant",
               CommandLine::Range::NonNegative, "--autoplay");
    cli.Flag("--show-fps", options.showFps, "show the frame rate and the screen size");
    cli.Flag("--ui-lint", options.uiLint,
             "open every window in turn, report layout faults, exit 1 on any");
    cli.Option("--ui-lint-shots", options.uiLintShots,
               "with --ui-lint: write a picture of every window state into this folder",
               "--ui-lint");
}

namespace {

// Adds the component to the arena game's module once the module has started.
template <typename T>
void AddToArenaModule() {
    Korvo::Main::GameMainC::AddOnStart([](Korvo::Main::GameMainC& module) {
        if (dynamic_cast<GameMainBall*>(&module)) module.gameObject()->AddComponent<T>();
    });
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

// Bot matches play on a save of their own unless --data-dir names one: the player's save
// is not touched, and the same seed gives the same matches on every run, in the window too
// (its frames step by the fixed frame time).
int PrepareBotMatches(platform::AppOptions& options, const Options& autoplayOptions) {
    std::string why;
    if (!autoplayOptions.report.empty() && !Writable(autoplayOptions.report, why))
        return CommandLine::Refuse("rondafel", "--report " + autoplayOptions.report + " " + why);
    if (autoplayOptions.map >= 0) {
        int maps = BotMatchRunner::MapVariants();
        if (autoplayOptions.map >= maps)
            return CommandLine::Refuse("rondafel", "--map must be from 0 to " +
                                                       std::to_string(maps - 1) + ", not " +
                                                       std::to_string(autoplayOptions.map));
    }
    options.fixedStepWindowed = true;
    if (!options.seed) options.seed = std::random_device{}();
    if (int code = shell::UseScratchDataDir(options, "the bot matches"); code != 0) return code;
    auto& bot = BotMatchRunner::options();
    bot.matches = autoplayOptions.matches;
    bot.seed = *options.seed;
    bot.report = autoplayOptions.report;
    bot.dumpAi = autoplayOptions.dumpAi;
    bot.map = autoplayOptions.map;
    bot.takeVideos = autoplayOptions.autoplayVideo;
    bot.idle = autoplayOptions.autoplayIdle;
    return 0;
}

// The layout check runs on a save of its own at a fixed step (the window backend draws off
// screen where there is no display). Its waits are for animations to settle, so unless the
// command line asks for another step it takes 20 frames a second of game time.
int PrepareUiLint(platform::AppOptions& options, const Options& autoplayOptions) {
    options.fixedStepWindowed = true;
    if (options.fixedDt == platform::AppOptions{}.fixedDt) options.fixedDt = 0.05f;
    if (!options.seed) options.seed = 1;
    if (int code = shell::UseScratchDataDir(options, "the layout check"); code != 0) return code;
    UILintTour::options().shots = autoplayOptions.uiLintShots;
    AddToArenaModule<UILintTour>();
    return 0;
}

}  // namespace

int Prepare(platform::AppOptions& options, const Options& autoplayOptions) {
    if (autoplayOptions.showFps) AddToArenaModule<ShowFPS_OnGUI>();
    if (autoplayOptions.uiLint)
        if (int code = PrepareUiLint(options, autoplayOptions); code != 0) return code;
    if (!autoplayOptions.autoplay) return 0;
    if (int code = PrepareBotMatches(options, autoplayOptions); code != 0) return code;
    // Bot matches press the hall's buttons themselves.
    AddToArenaModule<BotMatchRunner>();
    BotMatchRunner::WatchStart();
    return 0;
}

}  // namespace Korvo::Rondafel::Autoplay
