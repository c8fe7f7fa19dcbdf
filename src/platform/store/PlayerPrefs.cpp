#include "platform/store/PlayerPrefs.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {
namespace {
std::unique_ptr<SettingsStore>& Current() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}
}  // namespace

SettingsStore& PlayerPrefs::Store() {
    SettingsStore* s = Current().get();
    if (!s) throw std::logic_error("the stored settings are used before a settings store is open");
    return *s;
}

bool PlayerPrefs::Open(const std::string& file, std::string& error) {
    Close();
    Current() = SettingsStore::Open(file, error);
    return Current() != nullptr;
}

void PlayerPrefs::Close() {
    Current().reset();
}

bool PlayerPrefs::IsOpen() {
    return Current() != nullptr;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
uint64_t PlayerPrefs::Revision(std::string_view key) {
    return Store().Revision(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}
void PlayerPrefs::Save() {
    Store().Save();
}

void PlayerPrefs::InstallAppSteps() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Application::AddStartupStep([](const AppOptions& options) {
        const std::filesystem::path folder = Application::persistentDataPath();
        const std::string file = (folder / kFileName).string();
        const std::string backups = (folder / kBackupFolder).string();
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
        if (!Open(file, error)) {
            std::fprintf(stderr, "rondafel: %s\n", error.c_str());
            return Application::kExitStore;
        }
        // The store proved sound and writable: it is the newest good save.
        if (!Store().BackUp(backups, kBackups, error))
            Log::Warning("settings store: no backup this start: " + error);
        return Application::kExitOk;
    });
    Application::AddShutdownStep([] {
        // The last chance for values whose write failed; a run that ends with progress the
        // disk never took says so and ends with the store's exit code.
        if (SettingsStore* s = Current().get(); s && !s->Flush()) {
            std::fprintf(stderr,
                         "rondafel: progress could not be saved: %zu value(s) never reached %s\n",
                         s->unsavedCount(), s->file().c_str());
            Application::FailExit(Application::kExitStore);
        }
        Close();
    });
}

namespace {
// While a write has failed, the store tries again every few seconds of real time (a disk
// that was full may have room again).
constexpr double kRetrySeconds = 2;

[[maybe_unused]] const bool retries = Engine::AddInstaller([](Engine& e) {
    e.AddHook(FramePhase::LateUpdate, [next = 0.0]() mutable {
        SettingsStore* s = Current().get();
        if (!s || !s->unsaved() || Time::realtimeSinceStartupAsDouble() < next) return;
        next = Time::realtimeSinceStartupAsDouble() + kRetrySeconds;
        s->Flush();
    });
});
}  // namespace

}  // namespace platform
