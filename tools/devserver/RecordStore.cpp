/*
 * Keeps the records in one SQLite table and reads them back by number, by page or as counts over
 * time. All calls share a single connection, so Add, Select, Page and Buckets each hold the mutex
 * from preparing a statement to finalizing it. The database hands out seq in rising order and does
 * not reuse it, which lets readers ask for what came after the last number they saw.
 */
#include "RecordStore.h"

#include <sqlite3.h>

#include <stdexcept>

namespace devserver {

namespace {

// The current row of a statement that selects seq, wire_id, kind, received_ms, body.
StoredRecord ReadRecord(sqlite3_stmt* stmt) {
    // The column numbers follow the order of the SELECT list. SQLite's text pointers last only
    // until the next step or finalize, so the fields must own their text.
    StoredRecord r;
    r.seq = sqlite3_column_int64(stmt, 0);
    r.wireId = static_cast<uint32_t>(sqlite3_column_int64(stmt, 1));
    r.kind = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
    r.receivedMs = sqlite3_column_int64(stmt, 3);
    r.json = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 4));
    return r;
}

}  // namespace

RecordStore::RecordStore(const std::filesystem::path& file) {
    // A failed open can still leave a handle, which has to be closed. The message belongs to that
    // handle, so it is copied first.
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
        std::string error = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("cannot open " + file.string() + ": " + error);
    }
    // Set before the first statement, so that the setup too waits up to two seconds for a lock
    // held by another connection.
    sqlite3_busy_timeout(db_, 2000);
    // Opening does not yet read the file, so one that is not a database shows up here. The
    // destructor does not run when a constructor throws, hence the close by hand.
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL") ||
        !Exec("CREATE TABLE IF NOT EXISTS records ("
              "seq INTEGER PRIMARY KEY AUTOINCREMENT, wire_id INTEGER NOT NULL, kind TEXT NOT NULL,"
              "received_ms INTEGER NOT NULL, body TEXT NOT NULL)")) {
        std::string error = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error(file.string() + " is not a usable record database: " + error);
    }
}

RecordStore::~RecordStore() {
    sqlite3_close(db_);
}

bool RecordStore::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool RecordStore::Add(uint32_t wireId, const std::string& kind, int64_t receivedMs,
                      const std::string& json, std::string& error) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(
            db_, "INSERT INTO records (wire_id, kind, received_ms, body) VALUES (?, ?, ?, ?)", -1,
            &stmt, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    sqlite3_bind_int64(stmt, 1, wireId);
    sqlite3_bind_text(stmt, 2, kind.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(stmt, 3, receivedMs);
    // The length is passed explicitly and SQLite takes its own copy of the text.
    sqlite3_bind_text(stmt, 4, json.data(), static_cast<int>(json.size()), SQLITE_TRANSIENT);
    const bool ok = sqlite3_step(stmt) == SQLITE_DONE;
    // Read while the lock is still held, before another call on the connection can replace the
    // message.
    if (!ok) error = sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    return ok;
}

// The inner query takes the newest rows and the outer one puts them back in rising order: with
// records 1 to 10, a seq of 0 and a limit of 3 give 8, 9, 10, where Page would give 1, 2, 3. The
// lock is taken in Select.
std::vector<StoredRecord> RecordStore::After(int64_t seq, int limit) {
    return Select(
        "SELECT * FROM (SELECT seq, wire_id, kind, received_ms, body FROM records "
        "WHERE seq > ?1 ORDER BY seq DESC LIMIT ?2) ORDER BY seq",
        seq, limit);
}

// Expects a statement with two integer parameters that selects the columns ReadRecord reads. One
// that cannot be prepared gives an empty list.
std::vector<StoredRecord> RecordStore::Select(const char* sql, int64_t a, int64_t b) {
    std::lock_guard lock(mutex_);
    std::vector<StoredRecord> rows;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) return rows;
    sqlite3_bind_int64(stmt, 1, a);
    sqlite3_bind_int64(stmt, 2, b);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        rows.push_back(ReadRecord(stmt));
    }
    sqlite3_finalize(stmt);
    return rows;
}

std::vector<StoredRecord> RecordStore::Page(int64_t after, size_t limit, size_t maxBytes,
                                            bool& more) {
    std::lock_guard lock(mutex_);
    std::vector<StoredRecord> rows;
    more = false;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "SELECT seq, wire_id, kind, received_ms, body FROM records "
                           "WHERE seq > ?1 ORDER BY seq LIMIT ?2",
                           -1, &stmt, nullptr) != SQLITE_OK)
        return rows;
    sqlite3_bind_int64(stmt, 1, after);
    // Asks for one row more than wanted. If it arrives, the page was cut, and no second query is
    // needed to know it.
    sqlite3_bind_int64(stmt, 2, static_cast<int64_t>(limit) + 1);
    size_t bytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto size = static_cast<size_t>(sqlite3_column_bytes(stmt, 4));
        // The first row is taken whatever its size, or a body above maxBytes would stop paging for
        // good. With maxBytes 100 and bodies of 60, 30 and 20, the first two make 90 and the third
        // ends the page.
        if (rows.size() == limit || (!rows.empty() && bytes + size > maxBytes)) {
            more = true;
            break;
        }
        bytes += size;
        rows.push_back(ReadRecord(stmt));
    }
    sqlite3_finalize(stmt);
    return rows;
}

// Integer division rounds a time down to its span's start: 1234567 with spans of 10000 gives
// 1230000. The 3 in GROUP BY means the third result column, the machine. DashboardJson takes the
// first and last bucket as the ends of the time range, so the sorting by start has to stay.
std::vector<RecordStore::Bucket> RecordStore::Buckets(int64_t bucketMs) {
    std::lock_guard lock(mutex_);
    std::vector<Bucket> buckets;
    sqlite3_stmt* stmt = nullptr;
    // Every stored body passed the schema check, so each has its machine id.
    if (sqlite3_prepare_v2(db_,
                           "SELECT received_ms / ?1 * ?1 AS start, kind, "
                           "json_extract(body, '$.Machine'), COUNT(*) FROM records "
                           "GROUP BY start, kind, 3 ORDER BY start",
                           -1, &stmt, nullptr) != SQLITE_OK)
        return buckets;
    // A width of zero or less becomes 1, as the query divides by it.
    sqlite3_bind_int64(stmt, 1, bucketMs > 0 ? bucketMs : 1);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        Bucket b;
        b.startMs = sqlite3_column_int64(stmt, 0);
        b.kind = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        const unsigned char* machine = sqlite3_column_text(stmt, 2);
        b.machine = machine ? reinterpret_cast<const char*>(machine) : "";
        b.count = sqlite3_column_int64(stmt, 3);
        buckets.push_back(std::move(b));
    }
    sqlite3_finalize(stmt);
    return buckets;
}

}  // namespace devserver
