/*
 * Exercises the settings store against real files: what it reads back, what reaches the disk, and
 * which files it refuses to open. Most tests write through one store, close it, and then look at
 * the result through a second store or through SQLite directly, so that a value held only in
 * memory cannot pass. Crashes are made by killing a forked writer or by leaving a write-ahead log
 * behind, and file times are set by hand to make a log look older or newer than its save. Since an
 * open store refuses a second owner, each store has to be closed before the same file is opened
 * again. The last tests run the real binary on damaged files and check its exit code.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/WriteAheadLog.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace {

using platform::SettingsStore;
using platform::WriteAheadLog;

// Records a failure and still returns the null pointer when the open fails, because a gtest ASSERT
// cannot be used in a function that returns a value. When the result is used as a temporary, as in
// `OpenOrFail(file)->SetInt(...)`, the store closes at the end of that statement and the file is
// free for the next open.
std::unique_ptr<SettingsStore> OpenOrFail(const std::string& file) {
    std::string error;
    auto store = SettingsStore::Open(file, error);
    EXPECT_TRUE(store) << error;
    return store;
}

// Binary mode keeps the bytes unchanged, which the byte for byte comparisons need. A file that
// cannot be opened reads as an empty string.
std::string ReadBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The rows as SQLite holds them: key -> "kind:value as text".
std::map<std::string, std::string> RawRows(const std::string& file) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, kind, typeof(value), value FROM settings", -1, &st,
                       nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        auto col = [&](int i) {
            return std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
        };
        // Three parts: the kind the store wrote, SQLite's own storage class, and the value as
        // text. The int -3 gives "int:integer:-3", so a test can tell a wrong kind from a wrong
        // column type.
        rows[col(0)] = col(1) + ":" + col(2) + ":" + col(3);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// Declared ahead because a checkpoint test uses it before its definition further down.
std::map<std::string, std::string> StaleLogs(const std::filesystem::path& folder);

// Counts the warnings logged during its own lifetime. The listener holds `this`, so an instance
// has to stay where it was built until the destructor removes the listener.
struct LogCounter {
    int warnings = 0;
    int token;
    LogCounter() {
        token = platform::Log::AddListener(
            [this](const std::string&, const std::string&, platform::LogType t) {
                if (t == platform::LogType::Warning) ++warnings;
            });
    }
    ~LogCounter() { platform::Log::RemoveListener(token); }
};

class SettingsStoreTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    // Built from `dir`, so it must stay declared after it. gtest makes a new fixture object for
    // each test, which gives each one its own folder and save.
    std::string file = (dir.path() / "settings.db").string();
};

TEST_F(SettingsStoreTest, EachKindRoundTripsAndIsStoredUnderItsKind) {
    // The empty text is a stored value, not an absent key: if it were lost, the read below would
    // give "default" instead of "".
    const std::map<std::string, std::string> texts = {{"empty", ""},
                                                      {"name", "Me"},
                                                      {"list", "a|b|"},
                                                      {"utf8", "Ğüç 球"},
                                                      {"quote", "it's \"x\""}};
    const std::map<std::string, int> ints = {
        {"zero", 0}, {"neg", -3}, {"min", INT_MIN}, {"max", INT_MAX}};
    const std::map<std::string, float> floats = {
        {"ten", 10.0f}, {"tenth", 0.1f}, {"negf", -2.5f}, {"big", 3e38f}};
    {
        auto s = OpenOrFail(file);
        for (auto& [k, v] : texts)
            ASSERT_TRUE(s->SetString(k, v));
        for (auto& [k, v] : ints)
            ASSERT_TRUE(s->SetInt(k, v));
        for (auto& [k, v] : floats)
            ASSERT_TRUE(s->SetFloat(k, v));
    }
    // The first store closed at the end of its scope, so these reads come from the disk. None of
    // the stored values equals the default passed, so a lost key cannot pass for a stored one.
    // Floats compare exactly, as a float survives widening to a double and back.
    auto s = OpenOrFail(file);
    for (auto& [k, v] : texts)
        EXPECT_EQ(s->GetString(k, "default"), v) << k;
    for (auto& [k, v] : ints)
        EXPECT_EQ(s->GetInt(k, 7), v) << k;
    for (auto& [k, v] : floats)
        EXPECT_EQ(s->GetFloat(k, 7), v) << k;
    s.reset();
    auto rows = RawRows(file);
    EXPECT_EQ(rows["name"], "text:text:Me");
    EXPECT_EQ(rows["neg"], "int:integer:-3");
    // A whole number stored as a float must stay a real: "10.0", not the integer 10.
    EXPECT_EQ(rows["ten"], "float:real:10.0");
}

TEST_F(SettingsStoreTest, AbsentKeysReadAsTheirDefaults) {
    auto s = OpenOrFail(file);
    EXPECT_FALSE(s->HasKey("missing"));
    EXPECT_EQ(s->GetString("missing", "Me"), "Me");
    EXPECT_EQ(s->GetString("missing"), "");
    EXPECT_EQ(s->GetInt("missing", 1), 1);
    EXPECT_EQ(s->GetFloat("missing", 10.0f), 10.0f);
}

TEST_F(SettingsStoreTest, AnotherKindReadsAsTheDefaultAndIsLoggedOncePerKey) {
    auto s = OpenOrFail(file);
    s->SetInt("gold", 5);
    s->SetFloat("minutes", 9.5f);
    LogCounter log;
    EXPECT_EQ(s->GetString("gold", "d"), "d");
    EXPECT_EQ(s->GetFloat("gold", 2.0f), 2.0f);
    EXPECT_EQ(s->GetInt("minutes", 3), 3);  // a float is not an int
    // Three reads asked for the wrong kind, but two of them were of "gold", so two keys give two
    // warnings.
    EXPECT_EQ(log.warnings, 2);
    EXPECT_EQ(s->GetInt("gold", 0), 5);
    EXPECT_EQ(s->GetFloat("minutes", 0), 9.5f);
    // A write with another kind replaces the kind.
    s->SetString("gold", "many");
    EXPECT_EQ(s->GetString("gold"), "many");
    // The old int 5 must not show through once the key holds a text.
    EXPECT_EQ(s->GetInt("gold", -1), -1);
}

TEST_F(SettingsStoreTest, StoredTextsReadAsValidUtf8AndTheRepairIsLoggedOnce) {
    // Creates the row that each case below overwrites; the UPDATE would change nothing without it.
    OpenOrFail(file)->SetString("nowSelfName", "x");
    struct Case {
        std::string stored, read;
    };
    // `stored` goes into the row and `read` is what the store must give back. A sequence that
    // starts well but is cut short becomes one replacement character, while bytes that cannot
    // belong together get one each, so the row without a remark expects four for its four bytes.
    const Case cases[] = {
        {"Me", "Me"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"\xFF\xFEname", "\xEF\xBF\xBD\xEF\xBF\xBDname"},
        {"a\xC3", "a\xEF\xBF\xBD"},                                // cut short
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong "/"
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xE2\x82", "\xEF\xBF\xBD"},  // one maximal part, one replacement
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_stmt* st = nullptr;
        // Writes past the store, straight through SQLite, which takes text without checking that
        // it is valid UTF-8. The explicit length binds the bytes exactly as given.
        sqlite3_prepare_v2(db, "UPDATE settings SET value = ?1 WHERE key = 'nowSelfName'", -1, &st,
                           nullptr);
        sqlite3_bind_text(st, 1, c.stored.data(), static_cast<int>(c.stored.size()),
                          SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
        sqlite3_close(db);
        // Set up before the open, so that a warning counts whether it comes while loading or while
        // reading. The second read must give the same repaired text without a second warning.
        LogCounter log;
        auto store = OpenOrFail(file);
        EXPECT_EQ(store->GetString("nowSelfName"), c.read);
        EXPECT_EQ(store->GetString("nowSelfName"), c.read);
        EXPECT_EQ(log.warnings, c.stored == c.read ? 0 : 1);
    }
}

// The file size limit stands in for a full disk: the store goes on with its values in
// memory, reports that it is unsaved, and writes them when the disk takes writes again.
TEST_F(SettingsStoreTest, WritesTheDiskRefusesAreKeptInMemoryAndRetried) {
    auto store = OpenOrFail(file);
    ASSERT_TRUE(store->SetInt("ballGold", 100));
    ASSERT_TRUE(store->SetString("gone", "x"));
    std::vector<bool> states;
    store->SaveStateChanged.Add([&](bool unsaved) { states.push_back(unsaved); });

    std::error_code ec;
    // A file that does not exist counts as 0 bytes, as the log may be absent.
    auto size = [&](const std::string& f) {
        return std::filesystem::exists(f, ec) ? std::filesystem::file_size(f, ec) : 0;
    };
    // By default SIGXFSZ ends the process when a write passes the size limit. Ignored, it lets the
    // write fail with an error instead, which is what the store has to cope with.
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit full = old;
    // No file can now grow beyond the larger of the save and its log. Only the soft limit is
    // lowered, so the process may raise it again afterwards.
    full.rlim_cur = std::max(size(file), size(file + "-wal"));
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    // The results are kept and checked after the limit is lifted, since it holds for the whole
    // process and not just for the store's files.
    bool first = store->SetInt("ballGold", 600);
    bool second = store->SetString("nowSelfName", "Ann");
    bool third = store->DeleteKey("gone");
    EXPECT_FALSE(store->Flush());
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_DFL);

    EXPECT_FALSE(first || second || third);
    EXPECT_EQ(store->GetInt("ballGold"), 600);
    EXPECT_EQ(store->GetString("nowSelfName"), "Ann");
    EXPECT_FALSE(store->HasKey("gone"));
    // Two sets and one delete: a refused delete counts as unsaved too.
    EXPECT_EQ(store->unsavedCount(), 3u);
    // Three refused writes and a refused Flush give a single notification, because the event fires
    // when the state changes and not on each failure.
    EXPECT_EQ(states, std::vector<bool>{true});

    // With the limit lifted, one Flush writes all three pending changes, and the state goes back
    // to saved with a single `false`.
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->unsaved());
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    store.reset();
    auto rows = RawRows(file);
    EXPECT_EQ(rows["ballGold"], "int:integer:600");
    EXPECT_EQ(rows["nowSelfName"], "text:text:Ann");
    EXPECT_FALSE(rows.contains("gone"));
}

TEST_F(SettingsStoreTest, ALinkInPlaceOfTheFileIsRefused) {
    std::string real = (dir.path() / "elsewhere.db").string();
    // The link's target is a good store, so the link itself is the only ground for refusal.
    OpenOrFail(real)->SetInt("ballGold", 5);
    std::filesystem::create_symlink(real, file);
    std::string error;
    EXPECT_FALSE(SettingsStore::Open(file, error));
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
}

TEST_F(SettingsStoreTest, DeletesReachTheDisk) {
    {
        auto s = OpenOrFail(file);
        for (const char* k : {"a", "b", "c"})
            s->SetInt(k, 1);
        EXPECT_TRUE(s->DeleteKey("b"));
        // Deleting a key that was never set counts as success.
        EXPECT_TRUE(s->DeleteKey("never"));
        EXPECT_FALSE(s->HasKey("b"));
        EXPECT_EQ(s->GetInt("b", 9), 9);
    }
    {
        auto s = OpenOrFail(file);
        EXPECT_TRUE(s->HasKey("a"));
        EXPECT_FALSE(s->HasKey("b"));
        EXPECT_TRUE(s->DeleteAll());
        EXPECT_EQ(s->count(), 0u);
        s->SetString("after", "x");
    }
    // Reads the table itself, so a row that was only hidden in memory, or that came back after
    // DeleteAll, would show up here.
    EXPECT_EQ(RawRows(file), (std::map<std::string, std::string>{{"after", "text:text:x"}}));
}

// A child process runs `writes(store, i)` on the store at `file` for i = first, first + 1, ...
// and reports each i once its writes have returned; it is killed `delayUs` after it reported
// `until`. Gives the last i reported, or -1 when the child was not the one that ended it.
int KillWriter(const std::string& file, int first, int until, int delayUs,
               void (*writes)(SettingsStore&, int)) {
    int pipeFds[2];
    // Carries the reports. What the child wrote stays readable after it is killed, so no
    // acknowledged write is lost from the count.
    if (pipe(pipeFds) != 0) return -1;
    pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        return -1;
    }
    if (child == 0) {
        close(pipeFds[0]);
        std::string error;
        // Opened after the fork, because a SQLite connection must not be carried across one. The
        // parent must hold no store on this file at that time, or the child is refused.
        auto s = SettingsStore::Open(file, error);
        // `_exit` leaves without running the exit handlers and flushing the output buffers that
        // the child inherited from the test process.
        if (!s) _exit(1);
        for (int i = first;; ++i) {
            writes(*s, i);
            // Sent only after `writes` has returned, so a number in the pipe stands for a finished
            // call.
            if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(2);
        }
    }
    // The parent has to drop its copy of the write end. Otherwise the pipe would never report its
    // end after the child's death, and the last read loop would block for good.
    close(pipeFds[1]);
    // Starts one below the first number, which is the answer when the child is killed without
    // having reported anything.
    int acknowledged = first - 1, i = 0;
    while (acknowledged < until && read(pipeFds[0], &i, sizeof i) == sizeof i)
        acknowledged = i;
    usleep(delayUs);
    // SIGKILL cannot be caught, so the store gets no chance to close, flush or tidy its log.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // The child went on writing during the delay. These late reports count as promises too, so
    // they are collected once it is dead.
    while (read(pipeFds[0], &i, sizeof i) == sizeof i)
        acknowledged = i;
    close(pipeFds[0]);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << status;
    return WIFSIGNALED(status) ? acknowledged : -1;
}

// A child process writes keys one after the other and reports each write once the call
// has returned; it is killed in the middle. Every reported write must be in the store.
TEST_F(SettingsStoreTest, EveryReturnedWriteSurvivesAKilledProcess) {
    const int acknowledged = KillWriter(file, 0, 150, 0, [](SettingsStore& s, int i) {
        s.SetInt("key" + std::to_string(i), i);
        s.SetString("text", std::to_string(i));
    });
    ASSERT_GE(acknowledged, 150);

    auto s = OpenOrFail(file);
    ASSERT_TRUE(s);
    for (int k = 0; k <= acknowledged; ++k)
        ASSERT_EQ(s->GetInt("key" + std::to_string(k), -1), k);
    // At least, not equal: the kill may land after the next write but before its report. With 160
    // as the last report, the text may be 160 or 161.
    EXPECT_GE(std::stoi(s->GetString("text")), acknowledged);
}

// Long values fill the log quickly, so the store checkpoints every few writes and the kills
// land before, in and after checkpoints (the delays spread them over the writes that
// follow): every reported write survives each of them, and no log is set aside.
TEST_F(SettingsStoreTest, EveryReturnedWriteSurvivesKillsAroundCheckpoints) {
    int written = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Both the number of writes and the delay vary by round. In round 6, 42 % 40 is 2, so the
        // child is killed 9582 microseconds after reporting `written + 7`. The lambda captures
        // nothing, as KillWriter takes a plain function pointer.
        const int acknowledged = KillWriter(
            file, written, written + 5 + round * 7 % 40, round * 1597 % 20000,
            [](SettingsStore& s, int i) {
                s.SetString("long", std::string(200000, static_cast<char>('a' + i % 26)));
                s.SetInt("key" + std::to_string(i), i);
            });
        ASSERT_GE(acknowledged, written);

        auto s = OpenOrFail(file);
        ASSERT_TRUE(s);
        for (int k = 0; k <= acknowledged; ++k)
            ASSERT_EQ(s->GetInt("key" + std::to_string(k), -1), k);
        const std::string value = s->GetString("long");
        ASSERT_EQ(value.size(), 200000u);
        // Each write fills the value with one letter, so a second letter in it would mean that two
        // writes were mixed.
        EXPECT_EQ(value.find_first_not_of(value[0]), std::string::npos);
        // The next round begins after the last reported number. A write that was done but not
        // reported is simply made again with the same values.
        written = acknowledged + 1;
    }
    EXPECT_TRUE(StaleLogs(dir.path()).empty());
}

TEST_F(SettingsStoreTest, ASecondOwnerIsRefusedWhileTheStoreIsOpen) {
    auto first = OpenOrFail(file);
    first->SetInt("gold", 1);
    std::string error;
    EXPECT_FALSE(SettingsStore::Open(file, error));
    EXPECT_NE(error.find("in use"), std::string::npos) << error;
    // The refused attempt must not disturb the owner, which goes on writing; after it closes, the
    // file can be opened again.
    EXPECT_TRUE(first->SetInt("gold", 2));
    first.reset();
    EXPECT_EQ(OpenOrFail(file)->GetInt("gold"), 2);
}

// ---- write-ahead logs found beside the save

// Leaves `sql`'s changes to the store at `file` in its write-ahead log only, as a session
// that was killed leaves them.
void LeaveLog(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Closing the last connection normally copies the log into the database and deletes it. This
    // switch leaves it in place, as a kill would.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // With exclusive locking set before WAL mode is entered, SQLite keeps the log's index in
    // memory and makes no shared-memory file beside the save.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    // A log's header takes 32 bytes, so anything longer holds changes as well.
    ASSERT_GT(std::filesystem::file_size(file + "-wal"), 32u);
}

// Moves only the modification time. The system sets the file's change time to now on such a call,
// so the order of these calls matters to the tests too.
void SetModified(const std::string& path, std::chrono::minutes ago) {
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - ago);
}

// The logs set aside beside the save: their contents by name.
std::map<std::string, std::string> StaleLogs(const std::filesystem::path& folder) {
    std::map<std::string, std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Matches only saves named settings.db, so a test that counts set-aside logs has to use
        // that name.
        if (name.starts_with("settings.db-wal.stale-")) found[name] = ReadBytes(entry.path());
    }
    return found;
}

// Collects the warnings' texts, one to a line. `text` is declared before `token`, so the string
// exists before the listener can append to it.
struct WarningText {
    std::string text;
    int token = platform::Log::AddListener(
        [this](const std::string& message, const std::string&, platform::LogType t) {
            if (t == platform::LogType::Warning) text += message + "\n";
        });
    ~WarningText() { platform::Log::RemoveListener(token); }
};

// A backup copied over the save by hand, with the log of a later session still beside it:
// the copy is newer than the log's last write, so the log is set aside, kept, and said.
TEST_F(SettingsStoreTest, AnOldLogBesideASaveCopiedInByHandIsSetAsideNotReplayed) {
    for (bool keepTimes : {false, true}) {
        SCOPED_TRACE(keepTimes ? "copied keeping its times" : "copied");
        testing_support::TempDir folder;
        const std::string save = (folder.path() / "settings.db").string();
        const std::string backup = (folder.path() / "backup.db").string();
        OpenOrFail(save)->SetInt("ballGold", 270150);
        std::filesystem::copy_file(save, backup);
        // The order makes the story: backup from 120 minutes ago with 270150, log from 60 minutes
        // ago with 6320, then the backup copied over the save now.
        SetModified(backup, std::chrono::minutes(120));
        LeaveLog(save, "UPDATE settings SET value = 6320 WHERE key = 'ballGold'");
        SetModified(save + "-wal", std::chrono::minutes(60));
        const std::string log = ReadBytes(save + "-wal");
        std::filesystem::copy_file(backup, save, std::filesystem::copy_options::overwrite_existing);
        // The save's modification time is now older than the log's, so going by that time alone
        // would replay the log and give 6320. Only the change time still tells of the copy.
        if (keepTimes) SetModified(save, std::chrono::minutes(120));

        WarningText warnings;
        EXPECT_EQ(OpenOrFail(save)->GetInt("ballGold"), 270150);
        const auto stale = StaleLogs(folder.path());
        ASSERT_EQ(stale.size(), 1u);
        EXPECT_EQ(stale.begin()->second, log);
        EXPECT_NE(warnings.text.find(stale.begin()->first), std::string::npos) << warnings.text;
        // A second open must find the same value, with the set-aside log no longer taking part.
        EXPECT_EQ(OpenOrFail(save)->GetInt("ballGold"), 270150);
    }
}

// A log that is not the save's own, however new, is never replayed over it.
TEST_F(SettingsStoreTest, ALogOfAnotherDatabaseIsSetAsideAndTheSaveKept) {
    struct Case {
        const char* name;
        void (*make)(const std::string& other);  // writes a log at other + "-wal"
    };
    const Case cases[] = {
        {"another page size",
         [](const std::string& other) {
             sqlite3* db = nullptr;
             sqlite3_open(other.c_str(), &db);
             // The page size takes effect only while the database is still empty, so it is set
             // before the table is created.
             sqlite3_exec(db,
                          "PRAGMA page_size=1024; CREATE TABLE settings(key TEXT PRIMARY KEY, "
                          "kind TEXT NOT NULL, value); INSERT INTO settings VALUES('x', 'int', 1)",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
             LeaveLog(other,
                      "DELETE FROM settings; INSERT INTO settings VALUES('ballGold', "
                      "'int', 5)");
         }},
        {"not a log",
         [](const std::string& other) {
             std::ofstream(other + "-wal", std::ios::binary) << std::string(5000, '\x5a');
         }},
        {"a log's head only", [](const std::string& other) {
             // Shorter than the 32 bytes of a log's header.
             std::ofstream(other + "-wal", std::ios::binary) << std::string(20, '\x37');
         }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir folder;
        const std::string save = (folder.path() / "settings.db").string();
        const std::string other = (folder.path() / "other.db").string();
        {
            auto s = OpenOrFail(save);
            // Fifty values of 200 bytes spread the save over several pages; "key49" is read back
            // later to show that rows other than "ballGold" are whole too.
            for (int i = 0; i < 50; ++i)
                s->SetString("key" + std::to_string(i), std::string(200, 'k'));
            s->SetInt("ballGold", 270150);
        }
        // Makes the save older than the log copied in below, so the log's age cannot be what gets
        // it set aside.
        SetModified(save, std::chrono::minutes(60));
        c.make(other);
        const std::string log = ReadBytes(other + "-wal");
        std::filesystem::copy_file(other + "-wal", save + "-wal");

        auto s = OpenOrFail(save);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->GetInt("ballGold"), 270150);
        EXPECT_EQ(s->GetString("key49"), std::string(200, 'k'));
        const auto stale = StaleLogs(folder.path());
        ASSERT_EQ(stale.size(), 1u);
        EXPECT_EQ(stale.begin()->second, log);
    }
}

// A save that is refused keeps everything as it was found, its log beside it included.
TEST_F(SettingsStoreTest, ARefusedSaveKeepsItsLogWhereItWas) {
    OpenOrFail(file)->SetInt("ballGold", 270150);
    LeaveLog(file, "UPDATE settings SET value = 6320 WHERE key = 'ballGold'");
    SetModified(file + "-wal", std::chrono::minutes(60));
    // Offset 100 is just after the database header, where the first page's own structure starts.
    // Writing here also makes the save newer than its log, yet the log must stay put because the
    // save is refused.
    std::fstream(file, std::ios::in | std::ios::out | std::ios::binary).seekp(100) << "smash";
    const std::string log = ReadBytes(file + "-wal");
    std::string error;
    EXPECT_FALSE(SettingsStore::Open(file, error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(file + "-wal"), log);
    EXPECT_TRUE(StaleLogs(dir.path()).empty());
}

// A session killed after its writes leaves a log newer than the save: it is replayed. So
// is one whose checkpoint was cut short, although the save changed after the log then.
TEST_F(SettingsStoreTest, ALogLeftByAKilledSessionIsReplayed) {
    for (bool inCheckpoint : {false, true}) {
        SCOPED_TRACE(inCheckpoint ? "killed in a checkpoint" : "killed after a write");
        testing_support::TempDir folder;
        const std::string save = (folder.path() / "settings.db").string();
        OpenOrFail(save)->SetInt("ballGold", 270150);
        SetModified(save, std::chrono::minutes(60));
        LeaveLog(save, "UPDATE settings SET value = 6320 WHERE key = 'ballGold'");
        if (inCheckpoint) {
            SetModified(save + "-wal", std::chrono::minutes(30));
            // Without the marker this state would look like a save copied in by hand, changed
            // after its log's last write. The marker is what has the log replayed instead.
            std::ofstream(WriteAheadLog::CheckpointMarker(save)).close();
            // The checkpoint's first page writes: the save's change time is now.
            std::filesystem::permissions(save, std::filesystem::status(save).permissions());
        }
        EXPECT_EQ(OpenOrFail(save)->GetInt("ballGold"), 6320);
        EXPECT_TRUE(StaleLogs(folder.path()).empty());
        // The marker must be gone after the replay, so that it cannot vouch for some later log.
        // The open that follows shows that 6320 is now in the store without it.
        EXPECT_FALSE(std::filesystem::exists(WriteAheadLog::CheckpointMarker(save)));
        EXPECT_EQ(OpenOrFail(save)->GetInt("ballGold"), 6320);
    }
}

// Killed after a checkpoint that came well after the last write: the log, folded into the
// save already, still reads as the save's own and is not set aside.
TEST_F(SettingsStoreTest, ALogCheckpointedBeforeAKillIsStillTheSavesOwn) {
    OpenOrFail(file)->SetInt("ballGold", 270150);
    // Round 0 writes, waits, saves and is reported; round 1 pauses before any write. The kill
    // therefore always finds the log as the checkpoint left it, and 0 is the only number reported.
    const int acknowledged = KillWriter(file, 0, 0, 0, [](SettingsStore& s, int i) {
        if (i > 0) pause();  // until the kill
        s.SetInt("ballGold", 6320);
        usleep(30000);  // past the granularity of file times
        s.Save();
    });
    ASSERT_EQ(acknowledged, 0);
    // Without a log left beside the save, the checks below would pass without testing anything.
    ASSERT_TRUE(std::filesystem::exists(file + "-wal"));
    EXPECT_EQ(OpenOrFail(file)->GetInt("ballGold"), 6320);
    EXPECT_TRUE(StaleLogs(dir.path()).empty());
}

TEST(PlayerPrefsTest, TheFacadeUsesTheOpenStoreAndRefusesUseWithoutOne) {
    testing_support::TempDir dir;
    // The facade's store is shared by the whole process, so any store left open is closed before
    // use without one is tried.
    platform::PlayerPrefs::Close();
    EXPECT_THROW(platform::PlayerPrefs::GetInt("gold"), std::logic_error);
    std::string error;
    ASSERT_TRUE(platform::PlayerPrefs::Open((dir.path() / "settings.db").string(), error)) << error;
    platform::PlayerPrefs::SetFloat("awardResidueMinutes", 9.75f);
    EXPECT_EQ(platform::PlayerPrefs::GetFloat("awardResidueMinutes", 10.0f), 9.75f);
    platform::PlayerPrefs::Save();
    platform::PlayerPrefs::Close();
    EXPECT_FALSE(platform::PlayerPrefs::IsOpen());
    EXPECT_EQ(RawRows((dir.path() / "settings.db").string())["awardResidueMinutes"],
              "float:real:9.75");
}

// Damaged or foreign files: the real binary refuses them with exit code 3 and a message
// naming the file, and leaves them byte for byte as they were.
struct Damage {
    // `make` builds the damaged file from nothing in an empty folder; `name` labels the case in
    // messages and in the test's name.
    const char* name;
    void (*make)(const std::string& file);
};

// gtest finds this by argument type and prints the case's name rather than the raw bytes of the
// struct.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

void MakeStoreWithRows(const std::string& file) {
    std::string error;
    auto s = SettingsStore::Open(file, error);
    // 400 values of 100 characters make at least 40000 bytes, so the offsets 12288 and 16384 used
    // by the cases below lie inside the file. The store closes on return, before the damage is
    // done.
    for (int i = 0; i < 400; ++i)
        s->SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
}

void SetHeaderByte(const std::string& f, int offset, char value) {
    // Opening for both reading and writing keeps the existing contents; writing alone would empty
    // the file first.
    std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
    io.seekp(offset);
    io.put(value);
}

const Damage kDamages[] = {
    // One header byte: the file format's write version past what SQLite writes, so the
    // store opens and every write is refused.
    {"readonly header",
     [](const std::string& f) {
         MakeStoreWithRows(f);
         SetHeaderByte(f, 18, 3);
     }},
    {"zero bytes", [](const std::string& f) { std::ofstream(f).close(); }},
    {"garbage", [](const std::string& f) { std::ofstream(f) << std::string(5000, '\x5a'); }},
    {"short text", [](const std::string& f) { std::ofstream(f) << "not a database\n"; }},
    {"smashed page",
     [](const std::string& f) {
         MakeStoreWithRows(f);
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         // Leaves the start of the file intact, so the damage cannot be found by looking at the
         // header alone.
         io.seekp(4096 * 3);
         io << std::string(300, '\xff');
     }},
    {"truncated",
     [](const std::string& f) {
         MakeStoreWithRows(f);
         std::filesystem::resize_file(f, 4096 * 4);
     }},
    {"other table shape",
     [](const std::string& f) {
         // A sound database whose table has the right name but other columns, so the refusal has
         // to come from its shape.
         sqlite3* db = nullptr;
         sqlite3_open(f.c_str(), &db);
         sqlite3_exec(
             db,
             "CREATE TABLE settings(name TEXT, data BLOB); INSERT INTO settings VALUES('a', x'00')",
             nullptr, nullptr, nullptr);
         sqlite3_close(db);
     }},
};

class DamagedStoreTest : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedStoreTest, TheBinaryExitsWithCode3AndLeavesTheFileAsItWas) {
    testing_support::TempDir dir;
    std::string file = (dir.path() / "settings.db").string();
    GetParam().make(file);
    std::string before = ReadBytes(file);
    // Counted before the run, so that any file the binary leaves behind shows up as a difference.
    auto filesBefore = std::distance(std::filesystem::directory_iterator(dir.path()), {});
    std::string cmd = std::string("'") + RONDAFEL_BINARY + "' --headless --frames 5 --data-dir '" +
                      dir.path().string() + "' 2> '" + ((dir.path() / "stderr.txt").string()) + "'";
    int status = std::system(cmd.c_str());
    // The status is the shell's, which also exits normally when the command it ran was killed by a
    // signal. The exact code 3 is what rules out a crash.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    std::string err = ReadBytes((dir.path() / "stderr.txt").string());
    EXPECT_NE(err.find(file), std::string::npos) << err;
    EXPECT_EQ(ReadBytes(file), before);
    // Only the captured stderr is new in the folder: no journal, log or copy was made.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), filesBefore + 1);

    // The same file is then refused by the store directly, again without a byte changed.
    std::string error;
    EXPECT_FALSE(SettingsStore::Open(file, error));
    EXPECT_EQ(ReadBytes(file), before);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStoreTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) {
                             // gtest allows only letters, digits and underscores in these names,
                             // so "zero bytes" becomes "zero_bytes".
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

TEST(StoreStartupTest, AFolderInPlaceOfTheFileEndsTheRunWithCode3) {
    testing_support::TempDir dir;
    // The path exists but can never be opened as a file, and the run must end with the same code
    // as for a damaged save.
    std::filesystem::create_directory((dir.path() / "settings.db").string());
    std::string cmd = std::string("'") + RONDAFEL_BINARY + "' --headless --frames 5 --data-dir '" +
                      dir.path().string() + "' 2>/dev/null";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
}

}  // namespace
