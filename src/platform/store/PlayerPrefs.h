#pragma once
// The engine's stored settings as the game sees them: a static facade over the one open
// SettingsStore. The application opens settings.db in the persistent data folder before
// the first scene and closes it after the last frame (its startup and shutdown steps); a
// program without the application opens a store of its own with Open.
#include <memory>
#include <string>
#include <string_view>

#include "platform/store/SettingsStore.h"

namespace platform {

class PlayerPrefs {
public:
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static bool HasKey(std::string_view key);
    static uint64_t Revision(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();

    static constexpr const char* kFileName = "settings.db";
    // Copies of the last good saves, taken at each start that opened the store, in
    // <data folder>/backups/settings-1.db (newest) ... settings-<kBackups>.db.
    static constexpr const char* kBackupFolder = "backups";
    static constexpr int kBackups = 3;

    // Opens the store behind the facade (closing the one open before).
    static bool Open(const std::string& file, std::string& error);
    static void Close();
    static bool IsOpen();
    // The open store; using the settings before a store is open is a programming error
    // and throws std::logic_error.
    static SettingsStore& Store();
};

}  // namespace platform
