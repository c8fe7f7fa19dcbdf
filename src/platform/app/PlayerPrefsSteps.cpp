#include "platform/app/PlayerPrefsSteps.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"

namespace platform {

void PlayerPrefsSteps::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Application::AddStartupStep([](const AppOptions& options) {
        const std::filesystem::path folder = Application::persistentDataPath();
        const std::string file = (folder / PlayerPrefs::kFileName).string();
        const std::string backups = (folder / PlayerPrefs::kBackupFolder).string();
        std::string error;
        if (options.restoreSave > 0) {
            // The run restores and ends: the game does not start on the restored save.
            std::string aside;
            const std::string backup = SettingsStore::BackupFile(backups, options.restoreSave);
            if (!std::filesystem::exists(backup) ||
                !SettingsStore::Restore(backup, file, aside, error)) {
                std::fprintf(
                    stderr, "rondafel: %s\n",
                    error.empty() ? ("there is no backup " + backup).c_str() : error.c_str());
                return Application::kExitStore;
            }
            std::fprintf(
                stderr, "rondafel: backup %d restored into %s%s\n", options.restoreSave,
                file.c_str(),
                aside.empty() ? "" : ("; the save it replaced is kept as " + aside).c_str());
            return Application::kEndRun;
        }
        if (!PlayerPrefs::Open(file, error)) {
            std::fprintf(stderr, "rondafel: %s\n", error.c_str());
            return Application::kExitStore;
        }
        // The store proved sound and writable: it is the newest good save.
        if (!PlayerPrefs::Store().BackUp(backups, PlayerPrefs::kBackups, error))
            Log::Warning("settings store: no backup this start: " + error);
        return Application::kExitOk;
    });
    Application::AddShutdownStep([] {
        // The last chance for values whose write failed; a run that ends with progress the
        // disk never took says so and ends with the store's exit code.
        if (PlayerPrefs::IsOpen() && !PlayerPrefs::Store().Flush()) {
            const SettingsStore& s = PlayerPrefs::Store();
            std::fprintf(stderr,
                         "rondafel: progress could not be saved: %zu value(s) never reached %s\n",
                         s.unsavedCount(), s.file().c_str());
            Application::FailExit(Application::kExitStore);
        }
        PlayerPrefs::Close();
    });
}

}  // namespace platform
