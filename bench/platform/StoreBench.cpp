// The stored settings' write against a raw prepared SQLite upsert on a database set up the
// same way (WAL, synchronous=NORMAL, exclusive lock), and the store's read.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/store/SettingsStore.h"

namespace {

// A fresh folder for one benchmark's database, removed afterwards.
struct BenchFolder {
    std::filesystem::path path;
    BenchFolder() {
        std::string p = (std::filesystem::temp_directory_path() / "rondafel-bench-XXXXXX").string();
        // mkdtemp replaces the six X's inside p itself, so path takes the finished name from p,
        // and only on success.
        if (mkdtemp(p.data())) path = p;
    }
    ~BenchFolder() {
        // With an error_code, remove_all reports a failed removal instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string File() const { return (path / "settings.db").string(); }
};

// Null means the open failed and the run is already marked as skipped, so the caller must return
// before its timing loop. Declare the folder before the store: locals are destroyed in reverse,
// which closes the database before its files are removed.
std::unique_ptr<platform::SettingsStore> OpenStore(const BenchFolder& dir,
                                                   benchmark::State& state) {
    std::string error;
    auto store = platform::SettingsStore::Open(dir.File(), error);
    if (!store) state.SkipWithError(error.c_str());
    return store;
}

const char* const kKeys[] = {"ballGold",
                             "awardResidueMinutes",
                             "GameStartNum",
                             "ContinuousWin",
                             "PlayerAdditionalForce",
                             "GamesNumber",
                             "SignNum",
                             "TryCarNum"};
constexpr int kKeyCount = sizeof kKeys / sizeof kKeys[0];

void BM_StoreWrite(benchmark::State& state) {
    BenchFolder dir;
    auto store = OpenStore(dir, state);
    if (!store) return;
    int i = 0;
    for (auto _ : state) {
        // With eight keys, i = 0 to 7 writes each key once and i = 8 comes back to the first,
        // replacing its 0 with 8. From then on a key's value changes at every write.
        store->SetInt(kKeys[i % kKeyCount], i);
        ++i;
    }
}
BENCHMARK(BM_StoreWrite);

void BM_StoreWriteRawSqlite(benchmark::State& state) {
    BenchFolder dir;
    sqlite3* db = nullptr;
    sqlite3_open_v2(dir.File().c_str(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Exclusive locking is set before WAL is first entered, which lets SQLite keep the WAL index
    // in heap memory instead of a shared-memory file.
    sqlite3_exec(
        db,
        "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
        "CREATE TABLE settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v3(
        db,
        "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
        -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    int i = 0;
    for (auto _ : state) {
        // SQLITE_STATIC makes SQLite keep the pointer without copying, which holds because the
        // keys are string literals.
        sqlite3_bind_text(upsert, 1, kKeys[i % kKeyCount], -1, SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int64(upsert, 3, i);
        // No transaction is open, so each step commits on its own.
        if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
        // A stepped statement must be reset before its parameters can be bound again.
        sqlite3_reset(upsert);
        ++i;
    }
    // sqlite3_close refuses with SQLITE_BUSY while a statement is left unfinalized.
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_StoreWriteRawSqlite);

void BM_StoreRead(benchmark::State& state) {
    BenchFolder dir;
    auto store = OpenStore(dir, state);
    if (!store) return;
    // Every key is stored before the timing, so reads look up existing values, 0 to 7, and not the
    // 10 passed as the fallback.
    for (int k = 0; k < kKeyCount; ++k)
        store->SetFloat(kKeys[k], static_cast<float>(k));
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetFloat(kKeys[i % kKeyCount], 10.0f));
        ++i;
    }
}
BENCHMARK(BM_StoreRead);

}  // namespace
