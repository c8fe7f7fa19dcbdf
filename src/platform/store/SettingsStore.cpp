#include "platform/store/SettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/Saturate.h"
#include "platform/core/Utf8.h"
#include "platform/store/WriteAheadLog.h"

namespace platform {
namespace {

const char* KindName(SettingsStore::Kind kind) {
    switch (kind) {
        case SettingsStore::Kind::Text:
            return "text";
        case SettingsStore::Kind::Int:
            return "int";
        case SettingsStore::Kind::Float:
            return "float";
        case SettingsStore::Kind::Unknown:
            break;
    }
    return "unknown";
}

SettingsStore::Kind KindOf(const unsigned char* name) {
    std::string_view n = name ? reinterpret_cast<const char*>(name) : "";
    if (n == "text") return SettingsStore::Kind::Text;
    if (n == "int") return SettingsStore::Kind::Int;
    if (n == "float") return SettingsStore::Kind::Float;
    return SettingsStore::Kind::Unknown;
}

// A statement that finalizes itself, for the one-off statements of opening.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    int rc = SQLITE_OK;
    Statement(sqlite3* db, const char* sql) {
        rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt); }
    // Next row: SQLITE_ROW, SQLITE_DONE, or an error code.
    int Step() {
        if (rc == SQLITE_OK || rc == SQLITE_ROW) rc = sqlite3_step(stmt);
        return rc;
    }
    std::string Text(int column) const {
        const unsigned char* t = sqlite3_column_text(stmt, column);
        return t ? reinterpret_cast<const char*>(t) : "";
    }
};

// Runs a statement to its end; its first result row's first column goes to `firstValue`.
int Run(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
    Statement s(db, sql);
    bool first = true;
    while (s.Step() == SQLITE_ROW) {
        if (first && firstValue) *firstValue = s.Text(0);
        first = false;
    }
    return s.rc == SQLITE_DONE ? SQLITE_OK : s.rc;
}

bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool IsBusy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& file, std::string& error) {
    std::error_code ec;
    const std::filesystem::path path(file);
    // SQLite would read a zero-byte file as a new, empty store and the game would seed it as
    // a first launch over what was lost; a link could point the writes anywhere.
    if (std::filesystem::is_symlink(path, ec)) {
        error =
            "the settings store " + file + " is a symbolic link; the game only uses a plain file";
        return nullptr;
    }
    if (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0) {
        error =
            "the settings store " + file + " is damaged (the file is empty). It was left as it is";
        return nullptr;
    }
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    if (std::filesystem::is_directory(folder, ec) && ::access(folder.c_str(), W_OK) != 0) {
        error = "the data folder " + folder.string() +
                " is read-only: the settings store cannot be written there";
        return nullptr;
    }
    // Before SQLite sees it: a log that is not this save's own would be replayed over it.
    const std::string staleReason = WriteAheadLog::StaleReason(file);
    std::string asideLog;
    if (!staleReason.empty() && (asideLog = WriteAheadLog::SetAside(file, error)).empty())
        return nullptr;
    const std::string wal = WriteAheadLog::File(file);
    const bool walExisted = std::filesystem::exists(wal, ec);
    std::unique_ptr<SettingsStore> store(new SettingsStore());
    store->file_ = file;
    int rc =
        sqlite3_open_v2(file.c_str(), &store->db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        error = "cannot open the settings store " + file + ": " +
                (store->db_ ? sqlite3_errmsg(store->db_) : sqlite3_errstr(rc));
        return nullptr;
    }
    // Until the file has proved sound, closing must not fold a leftover write-ahead log
    // into it: a refused store stays exactly as it was found, for recovery.
    sqlite3_db_config(store->db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (!store->Prepare(error) || !store->Load(error)) {
        store.reset();
        // Reading a write-ahead-log database opens its log file; one that this attempt
        // made, still empty, goes again.
        if (!walExisted && std::filesystem::is_regular_file(wal, ec) &&
            std::filesystem::file_size(wal, ec) == 0)
            std::filesystem::remove(wal, ec);
        if (!asideLog.empty() && !std::filesystem::exists(wal, ec))
            std::filesystem::rename(asideLog, wal, ec);
        return nullptr;
    }
    if (!asideLog.empty())
        Log::Warning("settings store: the write-ahead log beside " + file + " " + staleReason +
                     "; it was set aside as " + asideLog + " and the save opened without it");
    sqlite3_db_config(store->db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // In place of SQLite's automatic checkpoints, the store's own (see Checkpoint).
    sqlite3_wal_hook(
        store->db_,
        [](void* self, sqlite3*, const char*, int frames) {
            if (frames >= kCheckpointFrames) static_cast<SettingsStore*>(self)->Checkpoint();
            return SQLITE_OK;
        },
        store.get());
    store->checkpoints_ = true;
    // A checkpoint that a killed process left unfinished is finished now.
    if (std::filesystem::exists(WriteAheadLog::CheckpointMarker(file), ec)) store->Checkpoint();
    return store;
}

bool SettingsStore::Prepare(std::string& error) {
    sqlite3* db = db_;
    auto fail = [&](int rc, const std::string& detail) {
        if (IsBusy(rc)) {
            error = "the settings store " + file_ +
                    " is in use by another running instance of the game (" + detail + ")";
        } else if (IsDamage(rc)) {
            error = "the settings store " + file_ + " is damaged (" + detail +
                    "). It was left as it is: rondafel --restore-save goes back to the last "
                    "good save (kept in the data folder's backups)";
        } else {
            error = "cannot open the settings store " + file_ + ": " + detail;
        }
        return false;
    };
    sqlite3_busy_timeout(db, 200);
    // Exclusive before the first read: the lock is then held for the life of the store,
    // and the write-ahead log needs no shared-memory file.
    if (int rc = Run(db, "PRAGMA locking_mode=EXCLUSIVE"); rc != SQLITE_OK)
        return fail(rc, sqlite3_errmsg(db));

    // Read-only checks first: nothing is written to a file that fails them.
    std::string check;
    if (int rc = Run(db, "PRAGMA quick_check", &check); rc != SQLITE_OK)
        return fail(rc, sqlite3_errmsg(db));
    if (check != "ok") return fail(SQLITE_CORRUPT, check);
    {
        Statement cols(db, "SELECT name, pk FROM pragma_table_info('settings')");
        std::string shape;
        while (cols.Step() == SQLITE_ROW)
            shape += cols.Text(0) + (sqlite3_column_int(cols.stmt, 1) ? "*" : "") + ",";
        if (cols.rc != SQLITE_DONE) return fail(cols.rc, sqlite3_errmsg(db));
        if (!shape.empty() && shape != "key*,kind,value,") {
            error = "the settings store " + file_ +
                    " holds a \"settings\" table of another shape (columns " + shape +
                    " expected key, kind, value). It was left as it is";
            return false;
        }
    }

    std::string mode;
    if (int rc = Run(db, "PRAGMA journal_mode=WAL", &mode); rc != SQLITE_OK)
        return fail(rc, sqlite3_errmsg(db));
    if (mode != "wal") return fail(SQLITE_ERROR, "cannot use a write-ahead log (" + mode + ")");
    if (int rc = Run(db, "PRAGMA synchronous=NORMAL"); rc != SQLITE_OK)
        return fail(rc, sqlite3_errmsg(db));
    if (int rc = Run(db,
                     "CREATE TABLE IF NOT EXISTS settings("
                     "key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)");
        rc != SQLITE_OK)
        return fail(rc, sqlite3_errmsg(db));
    // Proves the file takes writes, inside a transaction that is rolled back: a damaged
    // header or a file without write permission opens but refuses every write, and a
    // session on it would lose all its progress.
    if (int rc = Run(db, "SAVEPOINT probe"); rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
    int probe = Run(db, "INSERT OR REPLACE INTO settings(key, kind, value) VALUES('', 'text', '')");
    std::string probeError = sqlite3_errmsg(db);
    Run(db, "ROLLBACK TO probe");
    Run(db, "RELEASE probe");
    if (probe != SQLITE_OK) {
        error = "the settings store " + file_ + " cannot be written (" + probeError +
                "). It was left as it is";
        return false;
    }
    // Takes the write lock now, so a second instance is refused at its start rather than
    // at its first write.
    if (int rc = Run(db, "BEGIN EXCLUSIVE"); rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
    if (int rc = Run(db, "COMMIT"); rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));

    const char* upsert =
        "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
    if (sqlite3_prepare_v3(db, upsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) ||
        sqlite3_prepare_v3(db, "DELETE FROM settings WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                           &delete_, nullptr) ||
        sqlite3_prepare_v3(db, "DELETE FROM settings", -1, SQLITE_PREPARE_PERSISTENT, &deleteAll_,
                           nullptr))
        return fail(sqlite3_errcode(db), sqlite3_errmsg(db));
    return true;
}

bool SettingsStore::Load(std::string& error) {
    Statement rows(db_, "SELECT key, kind, value FROM settings");
    std::string repaired;  // keys whose text was not valid UTF-8
    while (rows.Step() == SQLITE_ROW) {
        if (sqlite3_column_type(rows.stmt, 0) == SQLITE_NULL) continue;
        Value v;
        v.kind = KindOf(sqlite3_column_text(rows.stmt, 1));
        switch (v.kind) {
            case Kind::Text: {
                // Everything above takes texts as UTF-8 (JSON reports, the font, the
                // network): an edited or damaged value reads with U+FFFD in place of its
                // ill-formed bytes. The row itself stays as it is until the game writes it.
                bool changed = false;
                v.text = ValidUtf8(rows.Text(2), &changed);
                if (changed) repaired += (repaired.empty() ? "\"" : ", \"") + rows.Text(0) + "\"";
                break;
            }
            case Kind::Int:
                v.integer = sqlite3_column_int64(rows.stmt, 2);
                break;
            case Kind::Float:
                v.real = sqlite3_column_double(rows.stmt, 2);
                break;
            case Kind::Unknown:
                Log::Warning("settings key \"" + rows.Text(0) + "\" has the unknown kind \"" +
                             rows.Text(1) + "\"; it reads as the default");
                break;
        }
        v.revision = ++lastRevision_;
        values_.insert_or_assign(rows.Text(0), std::move(v));
    }
    if (rows.rc != SQLITE_DONE) {
        error = "the settings store " + file_ + " cannot be read: " + sqlite3_errmsg(db_);
        return false;
    }
    if (!repaired.empty())
        Log::Warning("settings store " + file_ + ": the text of " + ValidUtf8(repaired) +
                     " is not valid UTF-8; its ill-formed bytes read as U+FFFD");
    return true;
}

bool SettingsStore::Copy(sqlite3* from, const std::string& file, std::string& error) {
    // The backup API copies a consistent image page by page (the write-ahead log's content
    // included) into a file of its own that needs no log beside it.
    const std::string temp = file + ".tmp";
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    sqlite3* to = nullptr;
    int rc =
        sqlite3_open_v2(temp.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // No rollback journal for the copy: it only takes the place of `file` once complete, so
    // one sync of its pages at the end is all it needs, instead of the journal's four.
    if (rc == SQLITE_OK) rc = Run(to, "PRAGMA journal_mode=OFF");
    if (rc == SQLITE_OK) {
        sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
        rc = b ? sqlite3_backup_step(b, -1) : sqlite3_errcode(to);
        if (b) sqlite3_backup_finish(b);
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    if (rc != SQLITE_OK) error = "cannot copy the save to " + file + ": " + sqlite3_errstr(rc);
    sqlite3_close(to);
    if (rc == SQLITE_OK) std::filesystem::rename(temp, file, ec);
    if (rc == SQLITE_OK && ec) {
        error = "cannot copy the save to " + file + ": " + ec.message();
        rc = SQLITE_ERROR;
    }
    if (rc != SQLITE_OK) std::filesystem::remove(temp, ec);
    return rc == SQLITE_OK;
}

bool SettingsStore::BackUp(const std::string& folder, int keep, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    for (int n = keep; n > 1; --n)
        if (fs::exists(BackupFile(folder, n - 1), ec))
            fs::rename(BackupFile(folder, n - 1), BackupFile(folder, n), ec);
    return Copy(db_, BackupFile(folder, 1), error);
}

std::string SettingsStore::BackupFile(const std::string& folder, int n) {
    return (std::filesystem::path(folder) / ("settings-" + std::to_string(n) + ".db")).string();
}

bool SettingsStore::Restore(const std::string& backup, const std::string& file, std::string& aside,
                            std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    sqlite3* from = nullptr;
    std::string check;
    int rc = sqlite3_open_v2(backup.c_str(), &from, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) rc = Run(from, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK || check != "ok") {
        error = "the backup " + backup + " cannot be used (" +
                (rc != SQLITE_OK ? std::string(sqlite3_errmsg(from)) : check) + ")";
        sqlite3_close(from);
        return false;
    }
    // The save it replaces, with its write-ahead log, goes aside whole: a log left beside the
    // restored file would be replayed over it.
    aside.clear();
    if (fs::exists(file, ec) || fs::exists(file + "-wal", ec)) {
        aside = file + ".replaced-" +
                std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count());
        for (const char* part : {"", "-wal", "-shm"})
            if (fs::exists(file + part, ec)) fs::rename(file + part, aside + part, ec);
        if (ec) {
            error = "cannot move the current save aside: " + ec.message();
            sqlite3_close(from);
            return false;
        }
    }
    const bool copied = Copy(from, file, error);
    sqlite3_close(from);
    return copied;
}

bool SettingsStore::Checkpoint() {
    // The marker tells the next open that the database may hold half a copy of the log, so
    // the log is still needed (WriteAheadLog::StaleReason); the log's time then moves past
    // the copy's, so a checkpointed log still reads as the save's own (replaying it changes
    // nothing). Without the marker, no checkpoint: the log keeps the values safe as it is.
    const std::string marker = WriteAheadLog::CheckpointMarker(file_);
    std::FILE* f = std::fopen(marker.c_str(), "w");
    if (!f) return false;
    std::fclose(f);
    const int rc =
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc == SQLITE_OK &&
        ::utimensat(AT_FDCWD, WriteAheadLog::File(file_).c_str(), nullptr, 0) == 0)
        std::remove(marker.c_str());
    return rc == SQLITE_OK;
}

SettingsStore::~SettingsStore() {
    // Closing folds the log into the database too: through the store's own checkpoint, and
    // not at all when that failed (the log stays beside the save and is replayed).
    if (checkpoints_ && !Checkpoint())
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_finalize(deleteAll_);
    sqlite3_close(db_);
}

void SettingsStore::Fail(const char* what, std::string_view key) {
    // One error per outage: the writes after it fail the same way until the disk recovers.
    if (unsaved()) return;
    Log::Error(std::string("settings store: cannot ") + what + " \"" + std::string(key) + "\" in " +
               file_ + ": " + sqlite3_errmsg(db_) +
               "; the game keeps its values in memory and tries again");
}

const SettingsStore::Value* SettingsStore::Find(std::string_view key, Kind wanted) {
    auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    if (it->second.kind == wanted) return &it->second;
    if (!mismatchLogged_.contains(key)) {
        mismatchLogged_.emplace(key);
        Log::Warning("settings key \"" + std::string(key) + "\" holds a " +
                     KindName(it->second.kind) + " value and was read as " + KindName(wanted) +
                     "; the default is used");
    }
    return nullptr;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) {
    const Value* v = Find(key, Kind::Text);
    return std::string(v ? std::string_view(v->text) : defaultValue);
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) {
    const Value* v = Find(key, Kind::Int);
    return v ? SaturateInt(v->integer) : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) {
    const Value* v = Find(key, Kind::Float);
    return v ? static_cast<float>(v->real) : defaultValue;
}

bool SettingsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

bool SettingsStore::Store(std::string_view key, const Value* value) {
    sqlite3_stmt* st = value ? upsert_ : delete_;
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) {
        sqlite3_bind_text(st, 2, KindName(value->kind), -1, SQLITE_STATIC);
        switch (value->kind) {
            case Kind::Text:
                sqlite3_bind_text(st, 3, value->text.data(), static_cast<int>(value->text.size()),
                                  SQLITE_STATIC);
                break;
            case Kind::Int:
                sqlite3_bind_int64(st, 3, value->integer);
                break;
            case Kind::Float:
                sqlite3_bind_double(st, 3, value->real);
                break;
            case Kind::Unknown:
                sqlite3_reset(st);
                return true;  // never written by this store: nothing to keep
        }
    }
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) Fail(value ? "write" : "delete", key);
    return rc == SQLITE_DONE;
}

bool SettingsStore::StoreDeleteAll() {
    int rc = sqlite3_step(deleteAll_);
    sqlite3_reset(deleteAll_);
    if (rc != SQLITE_DONE) Fail("delete", "every key");
    return rc == SQLITE_DONE;
}

bool SettingsStore::Settle(std::string_view key, bool stored, bool deleteAll) {
    const bool wasUnsaved = unsaved();
    if (deleteAll) {
        unsaved_.clear();
        unsavedDeleteAll_ = !stored;
    } else if (stored) {
        if (auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
    } else if (!unsaved_.contains(key)) {
        unsaved_.emplace(key);
    }
    // The disk takes writes again: the values it missed follow at once.
    if (stored) StoreUnsaved();
    Changed(wasUnsaved);
    return stored;
}

void SettingsStore::StoreUnsaved() {
    if (unsavedDeleteAll_ && StoreDeleteAll()) unsavedDeleteAll_ = false;
    if (unsavedDeleteAll_) return;
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        auto v = values_.find(*it);
        if (!Store(*it, v == values_.end() ? nullptr : &v->second)) return;
        it = unsaved_.erase(it);
    }
}

void SettingsStore::Changed(bool wasUnsaved) {
    if (wasUnsaved == unsaved()) return;
    if (!unsaved()) Log::Info("settings store: every value is on disk again in " + file_);
    SaveStateChanged.Invoke(unsaved());
}

bool SettingsStore::Flush() {
    const bool wasUnsaved = unsaved();
    StoreUnsaved();
    Changed(wasUnsaved);
    return !unsaved();
}

uint64_t SettingsStore::Revision(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second.revision;
}

bool SettingsStore::Write(std::string_view key, Value value) {
    if (value.kind == Kind::Unknown) return false;
    value.revision = ++lastRevision_;
    const bool stored = Store(key, &value);
    if (auto it = values_.find(key); it != values_.end())
        it->second = std::move(value);
    else
        values_.emplace(std::string(key), std::move(value));
    return Settle(key, stored);
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
    Value v;
    v.kind = Kind::Text;
    v.text = value;
    return Write(key, std::move(v));
}

bool SettingsStore::SetInt(std::string_view key, int value) {
    Value v;
    v.kind = Kind::Int;
    v.integer = value;
    return Write(key, std::move(v));
}

bool SettingsStore::SetFloat(std::string_view key, float value) {
    Value v;
    v.kind = Kind::Float;
    v.real = value;
    return Write(key, std::move(v));
}

bool SettingsStore::DeleteKey(std::string_view key) {
    const bool stored = Store(key, nullptr);
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    return Settle(key, stored);
}

bool SettingsStore::DeleteAll() {
    const bool stored = StoreDeleteAll();
    values_.clear();
    return Settle({}, stored, true);
}

void SettingsStore::Save() {
    if (!Checkpoint()) Fail("save", "the write-ahead log");
}

}  // namespace platform
