#include "platform/store/WriteAheadLog.h"

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace platform {
namespace {

// The first `N` bytes of the file; false when it is shorter.
template <size_t N>
bool ReadHead(const std::string& file, std::array<uint8_t, N>& head) {
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(head.data()), N);
    return in.gcount() == static_cast<std::streamsize>(N);
}

uint32_t BigEndian(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | p[i];
    return v;
}

bool Later(const timespec& a, const timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

}  // namespace

// Which leftover log may be replayed. The store is the only connection to its file and runs
// in WAL mode, so the database file is written only by checkpoints: the store's own (SQLite's
// automatic ones are replaced by them), which copy every committed frame after those frames
// were written, hold CheckpointMarker while they write and set the log's modification time
// when done. So for a log of this save and no marker, the database file's status-change time
// (st_ctime, which no copy tool can set back, `cp -p` included) is never later than the
// log's modification time:
// - killed after a write: the log was written last; it is newer and is replayed;
// - killed in a checkpoint: the marker is there and the log is replayed (the copy into the
//   database may be half done);
// - killed after a checkpoint: the log's time is the checkpoint's end; it is replayed, which
//   copies into the database what is there already.
// A database file changed after its log's time was put there from outside (a backup
// copied over the save): the log's frames belong to an older copy or are in the file
// already, and setting the log aside loses nothing of the file that is there. (A whole data
// folder copied after a crash looks the same; its log is then kept aside, not lost.) Equal
// times replay, as SQLite would: timestamps are coarse, and replaying the save's own log is
// always right. A log whose head is not a log's, or whose pages are not the database's
// size, belongs to no version of this file at all.
std::string WriteAheadLog::StaleReason(const std::string& store) {
    const std::string log = File(store);
    struct stat db = {}, wal = {};
    if (::stat(store.c_str(), &db) != 0 || ::lstat(log.c_str(), &wal) != 0) return "";
    if (!S_ISREG(db.st_mode) || !S_ISREG(wal.st_mode) || wal.st_size == 0) return "";
    std::array<uint8_t, 100> dbHead{};
    static constexpr char kMagic[] = "SQLite format 3";  // and its terminating NUL
    if (!ReadHead(store, dbHead) || !std::equal(kMagic, kMagic + sizeof kMagic, dbHead.begin()))
        return "";  // not a database SQLite would read: the store refuses it as it is
    uint32_t pageSize = BigEndian(&dbHead[16], 2);
    if (pageSize == 1) pageSize = 65536;

    std::array<uint8_t, 32> walHead{};
    const uint32_t magic = ReadHead(log, walHead) ? BigEndian(&walHead[0], 4) : 0;
    if (magic != 0x377f0682 && magic != 0x377f0683) return "is not a write-ahead log";
    if (const uint32_t logPageSize = BigEndian(&walHead[8], 4); logPageSize != pageSize) {
        return "is the log of another database (pages of " + std::to_string(logPageSize) +
               " bytes, the save's are " + std::to_string(pageSize) + ")";
    }
    std::error_code ec;
    if (std::filesystem::exists(CheckpointMarker(store), ec)) return "";
    if (Later(db.st_ctim, wal.st_mtim))
        return "is older than the save (the save was changed after the log's last write)";
    return "";
}

std::string WriteAheadLog::SetAside(const std::string& store, std::string& error) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y%m%d-%H%M%S", &local);
    const std::string base = File(store) + ".stale-" + date;
    std::string aside = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(aside, ec); ++n)
        aside = base + "-" + std::to_string(n);
    std::filesystem::rename(File(store), aside, ec);
    if (ec) {
        error = "cannot set the write-ahead log " + File(store) + " aside: " + ec.message();
        return "";
    }
    return aside;
}

}  // namespace platform
