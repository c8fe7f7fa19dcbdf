#pragma once
// The stored settings: text, int and float values by key in one SQLite table,
// settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value), kind "text", "int" or "float".
//
// Every write is one autocommit upsert in WAL mode with synchronous=NORMAL: when a Set call
// returns true the row is in the operating system's hands, so a process killed right after
// it loses nothing and a crash never corrupts the file. Reads are served from an in-memory
// copy of the table. A write the disk refuses (full, gone read-only) still changes that
// copy, so the game goes on with its values; the key is kept as unsaved and written again
// by Flush (and by every later write that succeeds) until the disk takes it.
//
// A write-ahead log found beside the file at Open that is not the file's own (older than the
// file, or of another database) is renamed aside instead of replayed (WriteAheadLog).
//
// One process owns the store: the file is opened with an exclusive lock, held until Close.
// A second process that shares the data folder is refused at Open instead of working on a
// copy of the table that the first process would silently overwrite.
//
// Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Event.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SettingsStore {
public:
    enum class Kind { Text, Int, Float, Unknown };

    // Opens (or creates) the store at `file`. A file that cannot be opened, is locked by
    // another process, is not a database, is damaged or holds a "settings" table of another
    // shape gives nullptr and an explanation in `error`; such a file is left byte for byte
    // as it was.
    static std::unique_ptr<SettingsStore> Open(const std::string& file, std::string& error);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A key stored with another kind reads as the default, as a game engine's settings
    // store does; the first such read of each key is logged.
    std::string GetString(std::string_view key, std::string_view defaultValue = {});
    int GetInt(std::string_view key, int defaultValue = 0);
    float GetFloat(std::string_view key, float defaultValue = 0.0f);
    bool HasKey(std::string_view key) const;
    // Changes whenever the key's value is written or deleted (0: absent), so a reader can
    // keep what it derived from a long value until the value changes.
    uint64_t Revision(std::string_view key) const;

    // True when the value is on disk; false when it is kept in memory only, for Flush.
    bool SetString(std::string_view key, std::string_view value);
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    // Every write is already on disk; this folds the write-ahead log into the main file.
    void Save();

    // Values (and deletions) that only the memory holds since their write failed.
    size_t unsavedCount() const { return unsaved_.size() + (unsavedDeleteAll_ ? 1 : 0); }
    bool unsaved() const { return unsavedCount() != 0; }
    // Writes the unsaved values again; true when nothing is left unsaved.
    bool Flush();
    // True when a write first fails and the store becomes unsaved, false when everything is
    // on disk again.
    Event<bool> SaveStateChanged;

    // Copies the store into <folder>/settings-1.db through SQLite's backup API, the older
    // copies moving to -2 ... -keep (the oldest is dropped).
    bool BackUp(const std::string& folder, int keep, std::string& error);
    static std::string BackupFile(const std::string& folder, int n);
    // Puts the backup in place of the store at `file` (not open): the current file and its
    // write-ahead log are kept beside it under the name given in `aside`.
    static bool Restore(const std::string& backup, const std::string& file, std::string& aside,
                        std::string& error);

    const std::string& file() const { return file_; }
    size_t count() const { return values_.size(); }

private:
    struct Value {
        Kind kind = Kind::Unknown;
        std::string text;
        long long integer = 0;
        double real = 0;
        uint64_t revision = 0;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Table = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    SettingsStore() = default;
    static bool Copy(sqlite3* from, const std::string& file, std::string& error);
    bool Prepare(std::string& error);
    // Folds the write-ahead log into the database file; false when it could not. Runs when
    // the log reaches kCheckpointFrames pages, on Save and at close.
    bool Checkpoint();
    static constexpr int kCheckpointFrames = 1000;
    bool Load(std::string& error);
    bool Write(std::string_view key, Value value);
    // One row written or deleted (`value` null) on disk; false when SQLite refused it.
    bool Store(std::string_view key, const Value* value);
    bool StoreDeleteAll();
    const Value* Find(std::string_view key, Kind wanted);
    void Fail(const char* what, std::string_view key);
    // Records the outcome of a write of `key` (or of every key) and retries the others
    // after a success.
    bool Settle(std::string_view key, bool stored, bool deleteAll = false);
    void StoreUnsaved();
    // Tells SaveStateChanged's listeners when unsaved() is no longer `wasUnsaved`.
    void Changed(bool wasUnsaved);

    std::string file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    Table values_;
    std::unordered_set<std::string, KeyHash, std::equal_to<>> mismatchLogged_;
    // Keys whose row on disk is behind the memory (their value, or their deletion when
    // values_ no longer holds them).
    std::unordered_set<std::string, KeyHash, std::equal_to<>> unsaved_;
    bool unsavedDeleteAll_ = false;
    bool checkpoints_ = false;  // opened sound: the store checkpoints its log
    // The last revision given, by any store of the process: a reopened store never repeats
    // one.
    static inline uint64_t lastRevision_ = 0;
};

}  // namespace platform
