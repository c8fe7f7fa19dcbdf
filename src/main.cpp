// rondafel: the game. Windowed where a window backend exists and was not refused,
// headless (null video and audio, fixed-step loop) with --headless.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>

#include "CliVersion.h"
#include "foundation/CommandLine.h"
#include "game/autoplay/Autoplay.h"
#include "platform/app/Application.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/app/PlayerPrefsSteps.h"
#include "platform/app/Replay.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "shell/AppSetup.h"

namespace {

// The parser behind the layers' command-line options.
class ParsedCommandLine : public CommandLine {
public:
    explicit ParsedCommandLine(CLI::App& cli) : cli_(cli) {}

    // CLI11 keeps a reference to `value` and writes to it during the parse, so the variable has to
    // live until then. The same holds for both Option overloads.
    void Flag(const std::string& name, bool& value, const std::string& help,
              const std::string& needs) override {
        Needs(cli_.add_flag(name, value, help), needs);
    }
    void Option(const std::string& name, std::string& value, const std::string& help,
                const std::string& needs) override {
        Needs(cli_.add_option(name, value, help), needs);
    }
    void Option(const std::string& name, int& value, const std::string& help, Range range,
                const std::string& needs) override {
        CLI::Option* option = cli_.add_option(name, value, help);
        // Positive refuses 0 and NonNegative accepts it; with a Range that is neither, the number
        // goes unchecked.
        if (range == Range::Positive) option->check(cmdline::AtLeast(1));
        if (range == Range::NonNegative) option->check(cmdline::AtLeast(0));
        Needs(option, needs);
    }

private:
    void Needs(CLI::Option* option, const std::string& needs) {
        // get_option throws for a name that is not registered yet, so an option has to be added
        // after the one it needs.
        if (!needs.empty()) option->needs(cli_.get_option(needs));
    }

    // Not owned: the parser has to outlive this object.
    CLI::App& cli_;
};

// The options that change what happens in play: a replay file keeps them (the seed and the
// start date it keeps as they were in effect).
constexpr const char* kPlayOptions[] = {"--fixed-dt",      "--start-scene", "--start-module",
                                        "--ads",           "--autoplay",    "--matches",
                                        "--dump-ai",       "--map",         "--autoplay-video",
                                        "--autoplay-idle", "--show-fps",    "--window",
                                        "--fullscreen"};
// ... and those a replay has from its file alone.
constexpr const char* kReplayRefuses[] = {"--seed", "--date", "--script", "--record"};

// With --replay FILE the replay is read first, and the options its recording had join the
// command line. -1 when the run may go on, else the exit code.
int JoinReplayOptions(std::vector<std::string>& args) {
    std::string file;
    // Searched by hand because the recorded options must be in `args` before the parser sees it.
    // Both spellings count, and the last one given wins.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--replay" && i + 1 < args.size()) file = args[i + 1];
        if (args[i].rfind("--replay=", 0) == 0) file = args[i].substr(9);
    }
    // A "--replay" at the very end, with no file after it, also ends up here and is left to the
    // parser.
    if (file.empty()) return -1;
    for (const std::string& arg : args) {
        // Cutting at '=' makes "--seed=5" compare as "--seed". Without a '=', find gives npos and
        // substr keeps the whole argument.
        std::string name = arg.substr(0, arg.find('='));
        auto is = [&](const char* n) { return name == n; };
        if (std::any_of(std::begin(kPlayOptions), std::end(kPlayOptions), is) ||
            std::any_of(std::begin(kReplayRefuses), std::end(kReplayRefuses), is)) {
            return cmdline::Refuse("rondafel",
                                   name + " cannot be given with --replay: it plays as recorded");
        }
    }
    std::string error;
    if (!platform::Replay::Load(file, error)) {
        return cmdline::Refuse("rondafel", "--replay: " + error);
    }
    const auto& recorded = platform::Replay::loaded()->args;
    // From here on the recorded options are parsed and checked like typed ones.
    args.insert(args.begin(), recorded.begin(), recorded.end());
    return -1;
}

// Rebuilds an argument list from the play options the parser has seen, so it is only of use after
// the parse. Whatever the spelling or order, the list has the order of kPlayOptions and splits
// name from value: "--fullscreen --window=800x600" becomes "--window", "800x600", "--fullscreen".
// In a replayed run it includes the options that JoinReplayOptions put in.
std::vector<std::string> PlayArgs(CLI::App& cli) {
    std::vector<std::string> args;
    for (const char* name : kPlayOptions) {
        // Throws for an unregistered name, so each entry of kPlayOptions must have been added by
        // main or by a layer before this runs.
        CLI::Option* opt = cli.get_option(name);
        if (opt->count() == 0) continue;
        // A flag expects no value, so its minimum is 0. Its name is pushed alone, since its stored
        // result would become a stray argument.
        if (opt->get_expected_min() == 0) {  // a flag
            args.push_back(name);
            continue;
        }
        // The name is repeated before each value, so an option given several times keeps all of
        // them.
        for (const std::string& value : opt->results()) {
            args.push_back(name);
            args.push_back(value);
        }
    }
    return args;
}

}  // namespace

int main(int argc, char** argv) {
    // The parser writes straight into these objects, so an option that is not given leaves the
    // default of its field.
    platform::AppOptions o;
    shell::ShellOptions shellOptions;
    Korvo::Rondafel::Autoplay::Options autoplayOptions;
    CLI::App cli{"Rondafel: ram the other balls off the floating arena."};
    cmdline::Conventions(cli, "rondafel");
    cli.add_flag("--headless", o.headless, "run without a window or sound, as fast as possible");
    // An empty folder name would fall back to the real save folder without a word.
    cli.add_option("--data-dir", o.dataDir, "folder of the saves and settings")
        ->check([](const std::string& v) {
            // A CLI11 check answers with its error text; an empty string means the value is
            // accepted.
            return v.empty() ? std::string("must name a folder") : std::string();
        });
    cli.add_option("--config", o.configFile,
                   "endpoint settings file (default: rondafel.json in the data folder)");
    cli.add_option("--seed", o.seed, "seed of the random generator");
    // The ranges also refuse NaN and infinity: a run bound by them would never end.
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
    // The parser refuses the two together, so at most one of the SetLevel calls below takes
    // effect.
    cli.add_flag("-q,--quiet", quiet, "show warnings and errors only")->excludes(verboseFlag);
    cli.add_option("--start-scene", o.startScene, "scene to start with");
    cli.add_option("--start-module", shellOptions.startModule,
                   "module the shell starts with (default: the root game)");
    cli.add_option("--dump-data", shellOptions.dumpData,
                   "write the data center's texts and numbers as JSON at exit");
    // Kept as text through the parse: the check only judges it, and the numbers are read into `o`
    // further down.
    std::string window;
    cli.add_option("--window", window, "window size in pixels, WxH (default 540x960)")
        ->check([](const std::string& v) {
            int w = 0, h = 0;
            char x = 0;
            // %c takes any separator, so it is compared with x afterwards. All three parts must be
            // there: "540x960" converts 3, while "540x" converts 2 and is refused. Each side may
            // be 1 to 16384.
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
    cli.add_option("--frame-times", o.frameTimes,
                   "write each frame's main-thread work in milliseconds to this file at exit");
    cli.add_option("--script", o.script, "run the input commands of this file");
    cli.add_option("--restore-save", o.restoreSave,
                   "put backup N (1 the newest, the default) in place of the save and quit")
        ->check(cmdline::Between(1, platform::PlayerPrefs::kBackups));
    cli.add_option("--record", o.record,
                   "write a replay of the run to this file: its options and every frame's input");
    cli.add_option("--replay", o.replay,
                   "play this replay back: in the window at the recorded pace, or as fast as "
                   "possible with --headless; on a fresh save unless --data-dir is given");
    // The shell and the bot matches add their own options through this adapter, which has to
    // happen before the parse and before PlayArgs looks their names up.
    ParsedCommandLine layers(cli);
    shell::AddOptions(layers, shellOptions);
    Korvo::Rondafel::Autoplay::AddOptions(layers, autoplayOptions);
    // main does not add "--log" itself, and the lookup throws for an unknown name, so this line
    // has to stay behind the calls that register options.
    cli.get_option("--log")->excludes(logFile);
    // Skips argv[0], which is the program's name and not an argument.
    std::vector<std::string> args(argv + 1, argv + argc);
    // "--restore-save" without a number names the newest backup.
    for (size_t i = 0; i < args.size(); ++i)
        if (args[i] == "--restore-save" &&
            (i + 1 == args.size() || args[i + 1].empty() ||
             !std::isdigit(static_cast<unsigned char>(args[i + 1][0]))))
            args[i] = "--restore-save=1";
    // Here and for the parse, a negative result means go on and 0 or more is the exit code, so 0
    // ends the run too. Validate and the two Prepare calls further down differ: there 0 means go
    // on.
    if (int code = JoinReplayOptions(args); code >= 0) return code;
    if (int code = cmdline::Parse(cli, args); code >= 0) return code;
    if (verbose) platform::Log::SetLevel(platform::LogLevel::Debug);
    if (quiet) platform::Log::SetLevel(platform::LogLevel::Warning);
    if (!o.screenshot.empty() && o.headless)
        return cmdline::Refuse("rondafel",
                               "--screenshot needs a renderer, which --headless has not "
                               "(SDL_VIDEODRIVER=offscreen draws without a display)");
    if (int code = shell::Validate(shellOptions); code != 0) return code;
    // The recorded seed replaces the default. No typed seed is lost, because JoinReplayOptions
    // refuses --seed together with --replay.
    if (const auto* replay = platform::Replay::loaded()) o.seed = replay->seed;
    o.playArgs = PlayArgs(cli);

    // The check on --window has already accepted the text, so the result of sscanf is not tested;
    // %*c passes over the separator without storing it. Without --window the sizes in `o` stay as
    // they are.
    if (!window.empty()) std::sscanf(window.c_str(), "%d%*c%d", &o.windowWidth, &o.windowHeight);
    // Bot matches choose the data folder the shell then reads its settings from.
    if (int code = Korvo::Rondafel::Autoplay::Prepare(o, autoplayOptions); code != 0) return code;
    if (int code = shell::Prepare(o, shellOptions); code != 0) return code;

    std::unique_ptr<platform::AppBackend> backend;
    if (!o.headless) backend = platform::AppBackend::CreateWindowed();
    // True for a run with --headless and also when CreateWindowed gives nothing. The second case
    // falls back to a headless run, except with --screenshot, which would have no picture to
    // write.
    if (!backend) {
        if (!o.screenshot.empty())
            return cmdline::Refuse("rondafel",
                                   "--screenshot needs a renderer, which this build has not");
        if (!o.headless) platform::Log::Info("no window backend: running headless");
        // Set for the fallback as well, so that the Application gets options that match its
        // backend.
        o.headless = true;
        backend = std::make_unique<platform::HeadlessBackend>();
    }
    platform::PlayerPrefsSteps::Install();
    // The backend is handed over here, so `backend` must not be used after this line.
    platform::Application app(o, std::move(backend));
    return app.Run();
}
