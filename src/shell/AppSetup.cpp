/*
 * Turns the shell's command-line options into the state a run starts from. AddOptions binds the
 * flags to ShellOptions, Validate checks the chosen values, and Prepare passes them on, loads the
 * endpoint settings and installs the log sink. The int results are exit codes: 0 means go on, and
 * a caller stops at the first other value. Cleanup of the scratch folder and the log sink is left
 * to shutdown steps registered here.
 */
#include "shell/AppSetup.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "foundation/LogWriteOut.h"
#include "foundation/XDebug.h"
#include "platform/ads/AdNetworks.h"
#include "platform/app/Application.h"
#include "platform/assets/Content.h"
#include "shell/Const.h"
#include "shell/GameInfo.h"
#include "shell/KRMain.h"

namespace shell {

void AddOptions(CommandLine& cli, ShellOptions& options) {
    cli.Option("--ads", options.ads,
               "simulated advertising networks, e.g. "
               "\"admob:fill=0.9,latency=0.8;mintegral:fill=0.5,latency=2\" "
               "(keys fill, latency, loaderror, showerror, earlyclose, length, seed)");
    cli.Flag("--log", options.stateLog,
             "also write the log to rondafel.log in $XDG_STATE_HOME/rondafel "
             "(default ~/.local/state/rondafel)");
}

namespace {

// $XDG_STATE_HOME/rondafel/rondafel.log, else ~/.local/state/rondafel/rondafel.log; the
// folder is made. Empty with `error` set when it cannot be.
std::string StateLogFile(std::string& error) {
    std::filesystem::path folder;
    // A variable that is set but empty counts as unset, so an empty XDG_STATE_HOME falls through
    // to HOME.
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg)
        folder = std::filesystem::path(xdg) / "rondafel";
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = std::filesystem::path(home) / ".local" / "state" / "rondafel";
    else {
        error = "--log: neither XDG_STATE_HOME nor HOME is set";
        return "";
    }
    std::error_code ec;
    // A folder that already exists leaves ec clear, so a second run with --log passes here.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "--log: cannot create " + folder.string() + ": " + ec.message();
        return "";
    }
    return (folder / "rondafel.log").string();
}

// The keys of the modules the content holds: the folders under Games/ with a setting record.
std::vector<std::string> ModuleKeys() {
    std::vector<std::string> keys;
    for (const auto& root : platform::Content::Roots()) {
        std::error_code ec;
        // With ec given, a root without a Games folder yields an empty range instead of throwing.
        // A key "Foo" counts as a module when Games/Foo/GameSetting.json is a regular file under
        // that root, and a key found under several roots is listed once.
        for (const auto& entry : std::filesystem::directory_iterator(root / "Games", ec)) {
            std::string key = entry.path().filename().string();
            std::string setting =
                fmt::format(fmt::runtime(Korvo::Main::Const::SettingPathFormat), key);
            if (std::filesystem::is_regular_file(root / (setting + ".json"), ec) &&
                std::find(keys.begin(), keys.end(), key) == keys.end())
                keys.push_back(key);
        }
    }
    // Directory order is unspecified; sorting keeps the list in Validate's refusal the same from
    // run to run.
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace

int UseScratchDataDir(platform::AppOptions& options, const char* purpose) {
    // A folder the caller already chose is kept, and no removal is registered for it.
    if (!options.dataDir.empty()) return 0;
    std::string pattern =
        (std::filesystem::temp_directory_path() / "rondafel-scratch-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so from here on pattern holds the real
    // folder name.
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "rondafel: cannot create a data folder for %s\n", purpose);
        return platform::Application::kExitStore;
    }
    options.dataDir = pattern;
    // The step runs after this function has returned, so it captures its own copy of the path. The
    // error_code overload keeps a failed removal from throwing during shutdown.
    platform::Application::AddShutdownStep([pattern] {
        std::error_code ignored;
        std::filesystem::remove_all(pattern, ignored);
    });
    return 0;
}

int Validate(const ShellOptions& shellOptions) {
    if (!shellOptions.startModule.empty()) {
        std::vector<std::string> modules = ModuleKeys();
        if (std::find(modules.begin(), modules.end(), shellOptions.startModule) == modules.end())
            return CommandLine::Refuse(
                "rondafel", "--start-module " + shellOptions.startModule + " is not a module (" +
                                fmt::format("{}", fmt::join(modules, ", ")) + ")");
    }
    std::string error;
    if (!shellOptions.ads.empty() && !platform::AdNetworks::Configure(shellOptions.ads, error))
        return CommandLine::Refuse("rondafel", "--ads: " + error);
    return 0;
}

int Prepare(platform::AppOptions& options, const ShellOptions& shellOptions) {
    Korvo::Main::KRMain::StartModule = shellOptions.startModule;
    Korvo::Main::KRMain::DumpDataFile = shellOptions.dumpData;
    // A replay never plays on the player's own save unless told to.
    if (!options.replay.empty())
        if (int code = UseScratchDataDir(options, "the replay"); code != 0) return code;
    std::string error;
    std::string config = options.configFile;
    // The scratch folder has to be settled before this point, because the default settings path is
    // derived from the data path: /d gives /d/rondafel.json. Only a file named explicitly must
    // exist; the default path goes to LoadEndpoints unchecked.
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
    // The --log path replaces any logFile already in the options, so it must be set before the
    // sink is opened below.
    if (shellOptions.stateLog) {
        options.logFile = StateLogFile(error);
        if (options.logFile.empty()) return CommandLine::Refuse("rondafel", error);
    }
    if (!options.logFile.empty()) {
        auto sink = std::make_unique<LogWriteOut>(options.logFile);
        // Checked before the sink is handed over, so a log that did not open is never installed
        // and gets no release step.
        if (!sink->IsOpen()) return platform::Application::kExitUsage;
        XDebug::SetWriteOut(std::move(sink));
        platform::Application::AddShutdownStep([] { XDebug::SafeReleaseWriteOut(); });
    }
    return 0;
}

}  // namespace shell
