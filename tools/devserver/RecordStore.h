#pragma once
// The received records in SQLite, one row each, in order of receipt. Safe to use from
// the server's worker threads.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

namespace devserver {

struct StoredRecord {
    int64_t seq = 0;
    uint32_t wireId = 0;
    std::string kind;
    int64_t receivedMs = 0;  // UTC milliseconds since 1970
    std::string json;
};

class RecordStore {
public:
    // Throws std::runtime_error when the database cannot be opened.
    explicit RecordStore(const std::filesystem::path& file);
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // Returns false (with the reason in `error`) when the row could not be written.
    bool Add(uint32_t wireId, const std::string& kind, int64_t receivedMs, const std::string& json,
             std::string& error);
    // The records after `after` in order, at most `limit` and, past the first, no more than
    // `maxBytes` of record text; `more` is true when records were left out.
    std::vector<StoredRecord> Page(int64_t after, size_t limit, size_t maxBytes, bool& more);
    // The newest `limit` records with a sequence number above `seq`, oldest first.
    std::vector<StoredRecord> After(int64_t seq, int limit);
    // How many records of each kind and machine arrived in each span of `bucketMs`.
    struct Bucket {
        int64_t startMs = 0;
        std::string kind;
        std::string machine;
        int64_t count = 0;
    };
    std::vector<Bucket> Buckets(int64_t bucketMs);

private:
    bool Exec(const char* sql);
    std::vector<StoredRecord> Select(const char* sql, int64_t a, int64_t b);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace devserver
