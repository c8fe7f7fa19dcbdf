/*
 * Forwards settings calls to one process-wide store, held in Current(), and throws from Store()
 * while none is open. A frame hook also has that store flush values whose write failed, so they
 * reach the disk later without a call from the game.
 */
#include "platform/store/PlayerPrefs.h"

#include <stdexcept>

#include "platform/core/Engine.h"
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
    // The old store goes first because it holds an exclusive lock on its file, which would refuse
    // a second opening of the same one. If the new opening fails, no store is open afterwards.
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
    // The store's result is dropped: a value that fails to reach the disk stays readable from
    // memory and is retried.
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

namespace {
// While a write has failed, the store tries again every few seconds of real time (a disk
// that was full may have room again).
constexpr double kRetrySeconds = 2;

[[maybe_unused]] const bool retries = Engine::AddInstaller([](Engine& e) {
    e.AddHook(FramePhase::LateUpdate, [next = 0.0]() mutable {
        // Read directly, as Store() would throw in frames without an open store.
        SettingsStore* s = Current().get();
        if (!s || !s->unsaved() || Time::realtimeSinceStartupAsDouble() < next) return;
        // Set before the flush so that failures stay spaced: a try at 10.0 puts the next at 12.0
        // or later.
        next = Time::realtimeSinceStartupAsDouble() + kRetrySeconds;
        s->Flush();
    });
});
}  // namespace

}  // namespace platform
