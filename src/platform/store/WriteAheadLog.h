#pragma once
// The write-ahead log beside the settings store, looked at before SQLite opens the store:
// SQLite replays whatever log it finds beside a database over it, so a log left over from
// an older copy of the save, or from another database altogether, would overwrite the
// save. Such a log is renamed aside (never deleted) and the store opens without it.
#include <string>

namespace platform {

class WriteAheadLog {
public:
    static std::string File(const std::string& store) { return store + "-wal"; }
    // Present while the store folds its log into the database file (a checkpoint): a
    // process killed then leaves a database newer than its log that still needs the log.
    static std::string CheckpointMarker(const std::string& store) { return store + "-checkpoint"; }

    // Why the log beside `store` must not be replayed over it; empty when it may be (or
    // when there is no log, or no database that SQLite would take).
    static std::string StaleReason(const std::string& store);
    // Renames the log to "<log>.stale-YYYYMMDD-HHMMSS" and gives that name; empty (and
    // `error` set) when it could not be moved.
    static std::string SetAside(const std::string& store, std::string& error);
};

}  // namespace platform
