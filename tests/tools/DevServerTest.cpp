/*
 * Drives a development server over HTTP and checks what it stores, refuses and shows. The fixture
 * starts a DevServerProcess on a database in a fresh folder for each test, so counts and sequence
 * numbers start anew. Bodies go through the client's send byte map before they are posted, and the
 * results are read back as JSON or HTML from /records, /stats, /dashboard.json and /table. One
 * test sends through NetMgr itself, to show that the real client and the server agree on the
 * format.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "datanet/ButtonClick.h"
#include "datanet/NetMgr.h"
#include "foundation/CommonTool.h"
#include "framework/common/ByteMap.h"
#include "platform/web/WebRequests.h"
#include "support/DevServerProcess.h"
#include "support/EngineFixture.h"
#include "support/LoopbackHttpServer.h"

using Korvo::DataNet::NetMgr;
using LumBasic::Common::ByteMap;
using nlohmann::json;
using testsupport::DevServerProcess;

namespace {

// The record's number is appended with no separator, so record 20001 goes to a path ending in
// GameStaticData20001.
const std::string kPath = "/GameStatic.asmx/GameStaticData";

// Works on a copy of the text, because the map is applied to the bytes in place.
std::string Substituted(const std::string& plain) {
    std::vector<uint8_t> bytes(plain.begin(), plain.end());
    ByteMap::Apply(NetMgr::g_SendByteMap, bytes);
    return std::string(bytes.begin(), bytes.end());
}

class DevServerTest : public ::testing::Test {
protected:
    // The tables must be loaded before a body can be substituted. The unnamed ofstream is
    // destroyed at the end of its statement, so adcfg.json is flushed and closed before the server
    // is started with it.
    void SetUp() override {
        ASSERT_TRUE(NetMgr::TablesLoaded());
        machine = CommonTool::GetMachineID();
        std::ofstream(folder.path() / "adcfg.json") << R"({"rules":[1,2,3]})";
        server = std::make_unique<DevServerProcess>(
            folder.path() / "records.db",
            std::vector<std::string>{"--adcfg", (folder.path() / "adcfg.json").string()});
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
    }
    // Gives -1 when no response came, so a lost connection shows up as a wrong status in the
    // caller's check instead of a null access.
    int Post(const std::string& id, const std::string& plainBody) {
        auto res =
            client->Post((kPath + id).c_str(), Substituted(plainBody), "application/octet-stream");
        return res ? res->status : -1;
    }
    // Without a response this is a null value of size 0, which fails the callers' size checks.
    json Records() {
        auto res = client->Get("/records");
        return res ? json::parse(res->body) : json();
    }
    // The order of the keys matters: the same fields with KindID ahead of ButtonID are among the
    // refused bodies below.
    std::string Button(int id) {
        return R"({"ButtonID":)" + std::to_string(id) + R"(,"KindID":1,"TypeID":3,"Machine":")" +
               machine + "\"}";
    }

    // Declared first and so destroyed last: the folder with the database must outlast the server
    // that has it open.
    testing_support::TempDir folder;
    std::string machine;
    std::unique_ptr<DevServerProcess> server;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(DevServerTest, StoresValidRecordsInOrderOfReceipt) {
    auto res =
        client->Post((kPath + "20001").c_str(), Substituted(Button(0)), "application/octet-stream");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    std::vector<uint8_t> answer(res->body.begin(), res->body.end());
    ByteMap::Apply(NetMgr::g_RecvByteMap, answer);
    // The number comes back as four bytes, lowest first: 0x21 + 0x4E * 256 = 33 + 19968 = 20001.
    EXPECT_EQ(answer, (std::vector<uint8_t>{0x21, 0x4E, 0, 0})) << "the answer names record 20001";
    const std::string draw =
        R"({"Params1":"1","Params2":"3","Params3":"2","Params4":"40","Params5":"0",)"
        R"("Params6":"75","Params7":null,"Params8":null,"Params9":null,"Params10":null,)"
        R"("KindID":1,"TypeID":3,"Machine":")" +
        machine + "\"}";
    // 20003 is posted before 20002, so a listing sorted by number instead of by receipt would fail
    // the checks below.
    EXPECT_EQ(Post("20003", draw), 200);
    EXPECT_EQ(Post("20002", R"({"TimeType":1,"Times":59,"KindID":1,"TypeID":3,"Machine":")" +
                                machine + "\"}"),
              200);
    json records = Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["id"], 20001);
    EXPECT_EQ(records[0]["kind"], "ButtonClick");
    EXPECT_EQ(records[0]["record"]["ButtonID"], 0);
    EXPECT_EQ(records[1]["kind"], "GamePublicDraw");
    EXPECT_EQ(records[1]["record"]["Params6"], "75");
    EXPECT_EQ(records[2]["kind"], "StaticTime");
    // Equal times are allowed, since requests can arrive within the same millisecond.
    EXPECT_LE(records[0]["receivedMs"].get<int64_t>(), records[2]["receivedMs"].get<int64_t>());
}

TEST_F(DevServerTest, BadBodiesAreRefusedCountedAndSurvived) {
    const std::string m = machine;
    struct Case {
        std::string id, body;
        int status;
    };
    // Each row spoils one thing in an otherwise plausible request. 4294967296 is 2^32, one more
    // than 32 unsigned bits hold, and the explicit length 4 keeps the zero byte inside the string.
    // A number that is unknown or too large gives 400, while a path with no number at all gives
    // 404.
    const std::vector<Case> cases{
        {"20001", "", 400},
        {"20001", "{\"ButtonID\":", 400},
        {"20001", std::string("\xff\xfe\x00\x01", 4), 400},
        {"20001", R"({"KindID":1,"ButtonID":0,"TypeID":3,"Machine":")" + m + "\"}", 400},  // order
        {"20001", R"({"ButtonID":0,"KindID":1,"TypeID":3})", 400},  // missing
        {"20001", R"({"ButtonID":0,"KindID":1,"TypeID":3,"Machine":")" + m + R"(","X":1})", 400},
        {"20001", R"({"ButtonID":"0","KindID":1,"TypeID":3,"Machine":")" + m + "\"}", 400},
        {"20001", R"({"ButtonID":4294967296,"KindID":1,"TypeID":3,"Machine":")" + m + "\"}", 400},
        {"20001", R"({"ButtonID":0,"KindID":1,"TypeID":3,"Machine":"NOT-HEX"})", 400},
        {"20001", "[1,2]", 400},
        {"20009", Button(0), 400},
        {"99999999999", Button(0), 400},
        {"", Button(0), 404},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Post(c.id, c.body), c.status) << c.id << " " << c.body;
    // Unsubstituted JSON is refused too: the substitution is part of the agreement.
    EXPECT_EQ(
        client->Post((kPath + "20001").c_str(), Button(1), "application/octet-stream")->status,
        400);
    EXPECT_EQ(Post("20001", Button(7)), 200) << "the server still takes good records";
    auto stats = json::parse(client->Get("/stats")->body);
    // The extra one is the unsubstituted post; the request answered with 404 counts as rejected
    // too.
    EXPECT_EQ(stats["rejected"], cases.size() + 1);
    EXPECT_EQ(stats["accepted"], 1);
    EXPECT_EQ(Records().size(), 1u);
}

TEST_F(DevServerTest, ServesTheAdRuleConfiguration) {
    auto res = client->Get("/Config/1/3/ADRuleCfg_Android.json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // The file is compared as text, not as parsed JSON, so it must be served exactly as SetUp
    // wrote it.
    EXPECT_EQ(res->body, R"({"rules":[1,2,3]})");
    EXPECT_EQ(client->Get("/Config/../../etc/passwd")->status, 404);
}

TEST_F(DevServerTest, RecordsOutliveTheServer) {
    EXPECT_EQ(Post("20001", Button(5)), 200);
    // The first server has to end before a second one opens the same file. The second may listen
    // on another port, hence the new client.
    EXPECT_EQ(server->Stop(), 0);
    server = std::make_unique<DevServerProcess>(folder.path() / "records.db");
    client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
    json records = Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["record"]["ButtonID"], 5);
    EXPECT_EQ(client->Get("/Config/1/3/ADRuleCfg_Android.json")->status, 404)
        << "no --adcfg, nothing served";
}

TEST_F(DevServerTest, PageShowsRecordsEscaped) {
    const std::string login =
        R"({"IP":"127.0.0.1","PhoneModel":"<script>x</script>","SystemBuild":null,)"
        R"("TeleOperators":"none","KindID":1,"TypeID":3,"Machine":")" +
        machine + "\"}";
    // PhoneModel carries markup: the page must show it as text, so the escaped form has to be
    // there and no script tag at all.
    EXPECT_EQ(Post("10001", login), 200);
    auto page = client->Get("/table");
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("LoginUserInfo"), std::string::npos);
    EXPECT_NE(page->body.find("&lt;script&gt;x&lt;/script&gt;"), std::string::npos);
    EXPECT_EQ(page->body.find("<script>"), std::string::npos);
}

TEST_F(DevServerTest, TheDashboardCountsNamesAndDecodesTheRecords) {
    // Thirty-two letters c are hexadecimal digits, so they are accepted as a second machine,
    // unlike the NOT-HEX body refused above.
    const std::string other(32, 'c');
    EXPECT_EQ(Post("20001", Button(120100)), 200);
    EXPECT_EQ(Post("20001", Button(220500)), 200);
    EXPECT_EQ(Post("20001", Button(777)), 200);
    EXPECT_EQ(Post("20003", R"({"Params1":"10","Params2":"1","Params3":"6","Params4":"420",)"
                            R"("Params5":"10","Params6":"48","Params7":null,"Params8":null,)"
                            R"("Params9":null,"Params10":null,"KindID":1,"TypeID":3,"Machine":")" +
                                other + "\"}"),
              200);
    EXPECT_EQ(Post("20004", R"({"ParentType":2,"Type1":2,"Type2":1,"Num":1,"CostValue":1200,)"
                            R"("KindID":1,"TypeID":3,"Machine":")" +
                                other + "\"}"),
              200);
    // A refused post raises the rejected count but must not appear in the totals, the timeline or
    // the records.
    EXPECT_EQ(Post("20001", "not json"), 400);

    auto res = client->Get("/dashboard.json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    json d = json::parse(res->body);
    EXPECT_EQ(d["total"], 5);
    EXPECT_EQ(d["accepted"], 5);
    EXPECT_EQ(d["rejected"], 1);
    EXPECT_EQ(d["byKind"], (json{{"ButtonClick", 3}, {"GamePublicDraw", 1}, {"GameBuyGoods", 1}}));
    EXPECT_EQ(d["byMachine"], (json{{machine, 3}, {other, 2}}));
    EXPECT_EQ(d["names"]["kinds"]["GamePublicDraw"]["meaning"], "match end");
    EXPECT_EQ(d["names"]["kinds"]["ButtonClick"]["id"], 20001);
    EXPECT_EQ(d["names"]["buttons"]["120100"], "hall: start match");
    // Every record falls in one span of the timeline, by kind and machine.
    int64_t inTimeline = 0;
    for (const json& b : d["timeline"]["buckets"])
        inTimeline += b["n"].get<int64_t>();
    // Two spans may share the five records if the posts straddle a boundary, so the sum is checked
    // and not a single span.
    EXPECT_EQ(inTimeline, 5);
    EXPECT_EQ(d["timeline"]["bucketMs"], 10000);

    const json& r = d["records"];
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0]["decoded"]["button"], "hall: start match (120100)");
    // A button number without a name is still stored and shown, with the number kept in the text.
    EXPECT_EQ(r[2]["decoded"]["button"], "unknown button (777)");
    // Rank and length come from Params2 and Params6 of the posted match record, 1 and 48.
    EXPECT_EQ(r[3]["decoded"]["rank"], "1");
    EXPECT_EQ(r[3]["decoded"]["length"], "48 s");
    EXPECT_EQ(r[3]["machine"], other);
    EXPECT_EQ(r[4]["decoded"]["skin"], "car");
    EXPECT_EQ(r[4]["decoded"]["price"], "1200 gold");
    EXPECT_EQ(r[4]["record"]["CostValue"], 1200);

    // A poll asks for what came after the last record it has.
    int64_t last = r[4]["seq"];
    EXPECT_EQ(Post("20001", Button(0)), 200);
    // The bound is exclusive: asking after the fifth record returns just the sixth, while total
    // still counts all six.
    json next =
        json::parse(client->Get(("/dashboard.json?after=" + std::to_string(last)).c_str())->body);
    ASSERT_EQ(next["records"].size(), 1u);
    EXPECT_EQ(next["records"][0]["decoded"]["button"], "application opened (0)");
    EXPECT_EQ(next["total"], 6);
    EXPECT_EQ(client->Get("/dashboard.json?after=x1")->status, 400);
    // The page itself is the dashboard, with no records of its own in it.
    auto page = client->Get("/");
    EXPECT_NE(page->body.find("/dashboard.json"), std::string::npos);
    EXPECT_EQ(page->body.find("ButtonID"), std::string::npos);
}

TEST_F(DevServerTest, TheGameClientsRecordsArrive) {
    NetMgr mgr(server->Url(kPath));
    Korvo::DataNet::ButtonClick click;
    click.ButtonID = 0;
    mgr.Send(click);
    // The records are read after Drain has reported 0; reading them straight after Send could miss
    // a request still under way.
    EXPECT_EQ(platform::WebRequests::Drain(std::chrono::seconds(2)), 0u);
    json records = Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["kind"], "ButtonClick");
    // The test sets ButtonID alone, so the machine has to be filled in on the client's way out.
    EXPECT_EQ(records[0]["record"]["Machine"], machine);
}

}  // namespace

namespace {

// Does without the fixture, whose SetUp would start a healthy server first. Here the constructor
// itself must throw, and the file must keep its 4096 bytes unchanged, neither repaired nor
// replaced by a new database.
TEST(DevServerStartTest, ADamagedDatabaseIsRefusedAndLeftAlone) {
    testing_support::TempDir dir;
    const auto db = dir.path() / "records.db";
    const std::string garbage(4096, 'x');
    std::ofstream(db, std::ios::binary) << garbage;
    EXPECT_THROW(DevServerProcess{db}, std::runtime_error);
    std::ifstream in(db, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
              garbage);
}

}  // namespace

namespace {

TEST_F(DevServerTest, RecordsComeInPagesAfterAGivenRecord) {
    // In a new database the sequence numbers run from 1, so button i is record i + 1.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(Post("20001", Button(i)), 200);
    struct Case {
        const char* query;
        std::vector<int> buttons;
        const char* next;  // X-Next-After, "" when the page is the last
    };
    // A page holds the records whose number is greater than after, at most limit of them. For
    // after=2 and limit=2 these are records 3 and 4, buttons 2 and 3, and the header names 4 as
    // the next after because record 5 remains. After 4 just record 5 is left, so there is no next
    // page.
    const Case cases[] = {
        {"/records", {0, 1, 2, 3, 4}, ""},
        {"/records?limit=2", {0, 1}, "2"},
        {"/records?after=2&limit=2", {2, 3}, "4"},
        {"/records?after=4&limit=2", {4}, ""},
        {"/records?after=9", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        auto res = client->Get(c.query);
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200);
        std::vector<int> buttons;
        for (const json& r : json::parse(res->body))
            buttons.push_back(r["record"]["ButtonID"].get<int>());
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(res->get_header_value("X-Next-After"), c.next);
    }
    // A limit of zero, a negative start and a word in place of a number are errors, not silently
    // replaced by defaults.
    for (const char* bad : {"/records?limit=0", "/records?after=-1", "/records?limit=x"}) {
        auto res = client->Get(bad);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << bad;
    }
}

// Clients that send their request head a byte at a time hold a worker each; they are cut
// off after the head time-out, so more of them than the server has workers cannot lock
// out an honest client.
TEST_F(DevServerTest, SlowHeadClientsDoNotLockTheServerOut) {
    std::vector<int> slow;
    // The 29 bytes sent are the request line and the start of one header. The blank line that ends
    // a request head never follows, so the server cannot answer these clients.
    for (int i = 0; i < 40; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(server->port()));
        inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
        ::send(fd, "GET /stats HTTP/1.1\r\nX-Slow: ", 29, MSG_NOSIGNAL);
        slow.push_back(fd);
    }
    std::atomic<bool> stop{false};
    std::thread trickle([&] {
        // One more byte each second: within the server's per-read time-out.
        while (!stop) {
            // MSG_NOSIGNAL makes a send to a connection the server has already cut off fail with
            // an error; otherwise SIGPIPE could end the test program.
            for (int fd : slow)
                ::send(fd, "a", 1, MSG_NOSIGNAL);
            // Sleeps in tenths of a second so that the join below does not wait out a whole
            // second.
            for (int i = 0; i < 10 && !stop; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    httplib::Client honest("127.0.0.1", server->port());
    // The wait has to be longer than the server takes to cut the slow clients off, because this
    // request may queue behind them.
    honest.set_connection_timeout(20);
    honest.set_read_timeout(20);
    auto res = honest.Get("/stats");
    // The thread is joined before the sockets are closed, since it still sends on them, and before
    // ASSERT_TRUE, which may return early: destroying a thread that is still joinable ends the
    // program.
    stop = true;
    trickle.join();
    for (int fd : slow)
        ::close(fd);
    ASSERT_TRUE(res) << "locked out";
    EXPECT_EQ(res->status, 200);
}

}  // namespace
