#include "shell/AppSetup.h"

#include <cstdio>
#include <filesystem>

#include "platform/app/Application.h"
#include "shell/GameInfo.h"
#include "shell/KRMain.h"
#include "shell/LogWriteOut.h"
#include "shell/XDebug.h"

namespace shell {

void AddOptions(CLI::App&, ShellOptions&) {}

int Prepare(platform::AppOptions& options, const ShellOptions& shellOptions) {
    Korvo::Main::KRMain::StartModule = shellOptions.startModule;
    Korvo::Main::KRMain::DumpDataFile = shellOptions.dumpData;
    std::string error;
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
