#include "shell/AppSetup.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "foundation/LogWriteOut.h"
#include "foundation/XDebug.h"
#include "platform/ads/AdNetworks.h"
#include "platform/app/Application.h"
#include "shell/GameInfo.h"
#include "shell/KRMain.h"

namespace shell {

void AddOptions(CommandLine& cli, ShellOptions& options) {
    cli.Option("--ads", options.ads,
               "simulated advertising networks, e.g. "
               "\"admob:fill=0.9,latency=0.8;mintegral:fill=0.5,latency=2\" "
               "(keys fill, latency, loaderror, showerror, earlyclose, length, seed)");
}

int UseScratchDataDir(platform::AppOptions& options, const char* purpose) {
    if (!options.dataDir.empty()) return 0;
    std::string pattern =
        (std::filesystem::temp_directory_path() / "rondafel-scratch-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "rondafel: cannot create a data folder for %s\n", purpose);
        return platform::Application::kExitStore;
    }
    options.dataDir = pattern;
    platform::Application::AddShutdownStep([pattern] {
        std::error_code ignored;
        std::filesystem::remove_all(pattern, ignored);
    });
    return 0;
}

int Prepare(platform::AppOptions& options, const ShellOptions& shellOptions) {
    Korvo::Main::KRMain::StartModule = shellOptions.startModule;
    Korvo::Main::KRMain::DumpDataFile = shellOptions.dumpData;
    // A replay never plays on the player's own save unless told to.
    if (!options.replay.empty())
        if (int code = UseScratchDataDir(options, "the replay"); code != 0) return code;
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
        auto sink = std::make_unique<LogWriteOut>(options.logFile);
        if (!sink->IsOpen()) return platform::Application::kExitUsage;
        XDebug::SetWriteOut(std::move(sink));
        platform::Application::AddShutdownStep([] { XDebug::SafeReleaseWriteOut(); });
    }
    return 0;
}

}  // namespace shell
