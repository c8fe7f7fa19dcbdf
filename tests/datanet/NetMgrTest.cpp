/*
 * Runs the statistics client against a loopback HTTP server and checks the records and byte tables
 * it relies on. A record goes out as JSON substituted through the send table; the server's handler
 * reverses that and stores the id from the URL beside the plain text. Answers are substituted
 * beforehand so that the client's receive table restores them, and the tests keep calling OnUpdate
 * while they wait for listeners. The handler runs on a server thread, so the received list is
 * guarded by a mutex.
 */
#include "datanet/NetMgr.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

#include "datanet/ButtonClick.h"
#include "datanet/GameBuyGoods.h"
#include "datanet/GamePublicDraw.h"
#include "datanet/LoginUserInfo.h"
#include "datanet/StaticTime.h"
#include "foundation/CommonTool.h"
#include "framework/common/ByteMap.h"
#include "platform/web/WebRequests.h"
#include "support/EngineFixture.h"
#include "support/LoopbackHttpServer.h"

using namespace Korvo::DataNet;
using LumBasic::Common::ByteMap;
using testsupport::PollWebUntil;

namespace {

const std::string kPath = "/GameStatic.asmx/GameStaticData";

// The receive table is the inverse of the send table, so applying it to a posted body gives back
// the JSON.
std::string Decode(std::string body) {
    std::vector<uint8_t> bytes(body.begin(), body.end());
    ByteMap::Apply(NetMgr::g_RecvByteMap, bytes);
    return std::string(bytes.begin(), bytes.end());
}

std::string Json(const JsonMessage& m) {
    auto bytes = m.GetBytes();
    return std::string(bytes.begin(), bytes.end());
}

class NetMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(NetMgr::TablesLoaded());
        // The captured digits are the record id that the client appends to the base address, such
        // as 20001.
        http.server.Post(R"(/GameStatic\.asmx/GameStaticData(\d+))",
                         [this](const httplib::Request& req, httplib::Response& res) {
                             std::lock_guard lock(mutex);
                             received.emplace_back(req.matches[1].str(), Decode(req.body));
                             res.set_content(answer, "application/octet-stream");
                         });
        http.Start();
        mgr = std::make_unique<NetMgr>(http.Url(kPath));
    }
    // The manager goes before the server it posts to, and the drain gives requests still under way
    // up to a second, so that they do not run on into the next test.
    void TearDown() override {
        mgr.reset();
        http.Stop();
        platform::WebRequests::Drain(std::chrono::seconds(1));
    }
    size_t Received() {
        std::lock_guard lock(mutex);
        return received.size();
    }
    // The service's answer: the record id (little-endian) and a payload, substituted so
    // that the client's receive table restores it.
    void Answer(std::vector<uint8_t> plain) {
        ByteMap::Apply(NetMgr::g_SendByteMap, plain);
        answer.assign(plain.begin(), plain.end());
    }

    testsupport::LoopbackHttpServer http;
    std::unique_ptr<NetMgr> mgr;
    std::mutex mutex;
    std::vector<std::pair<std::string, std::string>> received;
    std::string answer;
};

TEST_F(NetMgrTest, ButtonZeroPostsToTheIdUrlInWireOrder) {
    ButtonClick click;
    click.ButtonID = 0;
    mgr->Send(click);
    ASSERT_TRUE(PollWebUntil([&] { return Received() == 1; }));
    EXPECT_EQ(received[0].first, "20001");
    EXPECT_EQ(received[0].second, R"({"ButtonID":0,"KindID":1,"TypeID":3,"Machine":")" +
                                      CommonTool::GetMachineID() + "\"}");
}

// The JSON is compared as text, since comparing parsed objects would not notice a changed member
// order. A record's own members come first and the shared ones, collected in `tail`, follow.
TEST_F(NetMgrTest, EveryRecordKeepsItsMemberOrder) {
    const std::string m = CommonTool::GetMachineID();
    LoginUserInfo login;
    login.IP = "10.1.2.3";
    login.PhoneModel = "LENOVO 20XW";
    login.SystemBuild = "Linux 6.1";
    login.TeleOperators = "none";
    StaticTime time;
    time.TimeType = 1;
    time.Times = 59;
    GamePublicDraw draw;
    draw.Params1 = "2";
    draw.Params6 = "75";
    GameBuyGoods buy;
    buy.ParentType = 2;
    buy.Type1 = 3;
    buy.Type2 = 4;
    buy.Num = 1;
    // Too large for 32 bits, so a narrower CostValue would show up as a different number in the
    // text.
    buy.CostValue = 5000000000LL;
    const std::string tail = R"("KindID":1,"TypeID":3,"Machine":")" + m + "\"}";
    EXPECT_EQ(
        Json(login),
        R"({"IP":"10.1.2.3","PhoneModel":"LENOVO 20XW","SystemBuild":"Linux 6.1","TeleOperators":"none",)" +
            tail);
    EXPECT_EQ(Json(time), R"({"TimeType":1,"Times":59,)" + tail);
    // Unset parameters are still written, as null, so the record keeps its ten places.
    EXPECT_EQ(
        Json(draw),
        R"({"Params1":"2","Params2":null,"Params3":null,"Params4":null,"Params5":null,"Params6":"75",)"
        R"("Params7":null,"Params8":null,"Params9":null,"Params10":null,)" +
            tail);
    EXPECT_EQ(Json(buy),
              R"({"ParentType":2,"Type1":3,"Type2":4,"Num":1,"CostValue":5000000000,)" + tail);
    EXPECT_EQ(LoginUserInfo::ID.WireID(), 10001u);
    EXPECT_EQ(StaticTime::ID.WireID(), 20002u);
    EXPECT_EQ(GamePublicDraw::ID.WireID(), 20003u);
    EXPECT_EQ(GameBuyGoods::ID.WireID(), 20004u);
}

TEST_F(NetMgrTest, RecordsReadBackFromTheirJson) {
    GamePublicDraw draw;
    draw.Params3 = "7";
    // Differs from the 1 that records otherwise carry, so the check below proves that the value
    // was read and not just defaulted.
    draw.KindID = 9;
    auto bytes = draw.GetBytes();
    auto back = JsonMessage::Deserialize<GamePublicDraw>(&bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Params3, "7");
    EXPECT_FALSE(back->Params4.has_value());
    EXPECT_EQ(back->KindID, 9);
    EXPECT_EQ(JsonMessage::Deserialize<GamePublicDraw>(nullptr), nullptr);
    // Valid JSON, but Params1 is the number 5 where a text belongs; the result is null, as it is
    // for bytes that are not JSON.
    std::vector<uint8_t> wrong{'{', '"', 'P', 'a', 'r', 'a', 'm', 's', '1', '"', ':', '5', '}'};
    EXPECT_EQ(JsonMessage::Deserialize<GamePublicDraw>(&wrong), nullptr);
    std::vector<uint8_t> garbage{'x'};
    EXPECT_EQ(JsonMessage::Deserialize<GamePublicDraw>(&garbage), nullptr);
}

TEST(ByteMapTest, SendThenReceiveRestoresEveryByte) {
    ASSERT_TRUE(NetMgr::TablesLoaded());
    std::vector<uint8_t> all(256);
    for (int b = 0; b < 256; ++b)
        all[b] = static_cast<uint8_t>(b);
    auto bytes = all;
    ByteMap::Apply(NetMgr::g_SendByteMap, bytes);
    // Identity tables would pass the round trip as well, so the send table must change something.
    EXPECT_NE(bytes, all);
    ByteMap::Apply(NetMgr::g_RecvByteMap, bytes);
    EXPECT_EQ(bytes, all);
}

TEST(ByteMapTest, BrokenTablesAreRefusedWithAReason) {
    // `perm` maps b to 255 - b, and 255 - (255 - b) is b again, so it can serve as both tables.
    std::string perm, identity;  // 255..0 is its own inverse; so is 0..255
    for (int b = 0; b < 256; ++b) {
        if (b) {
            perm += ',';
            identity += ',';
        }
        perm += std::to_string(255 - b);
        identity += std::to_string(b);
    }
    // Cuts the leading 0 and puts a 1 in its place, so 1 occurs twice and 0 is missing.
    const std::string dup = "1," + identity.substr(identity.find(',') + 1);  // 1,1,2,...
    struct Case {
        std::string text, reason;
    };
    testing_support::TempDir folder;
    const auto file = folder.path() / "map.json";
    // The fourth case pairs two tables that are valid alone but do not undo each other. The fifth
    // cuts the final "255" and puts 256 there, one past the largest byte.
    for (const Case& c : std::vector<Case>{
             {"not json", "not a JSON object"},
             {R"({"send":[1,2,3],"recv":[]})", "256 byte values"},
             {"{\"send\":[" + dup + "],\"recv\":[" + identity + "]}", "repeats the value 1"},
             {"{\"send\":[" + perm + "],\"recv\":[" + identity + "]}", "not the inverse"},
             {"{\"send\":[" + identity + "],\"recv\":[" + identity.substr(0, identity.size() - 3) +
                  "256]}",
              "is not a byte value"},
         }) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Load opens the file.
        std::ofstream(file) << c.text;
        std::string error;
        EXPECT_FALSE(ByteMap::Load(file, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(ByteMap::Load(folder.path() / "absent.json", error));
    std::ofstream(file) << "{\"send\":[" + perm + "],\"recv\":[" + perm + "]}";
    EXPECT_TRUE(ByteMap::Load(file, error)) << error;
}

TEST_F(NetMgrTest, AnswersReachTheirListener) {
    struct Case {
        std::vector<uint8_t> plain;
        bool called;
        std::optional<std::vector<uint8_t>> payload;
    };
    // The first four bytes are the id, lowest byte first: 0x21, 0x4E is 0x4E21, or 20001, which
    // the listener for (2, 1) gets. What follows is the payload; an answer with the id alone
    // delivers nullopt, not an empty vector.
    for (const Case& c : std::vector<Case>{
             {{0x21, 0x4E, 0, 0, 7, 8}, true, std::vector<uint8_t>{7, 8}},  // 20001
             {{0x21, 0x4E, 0, 0}, true, std::nullopt},
             {{0x22, 0x4E, 0, 0, 1}, false, std::nullopt},  // 20002: nobody listens
             {{0x21, 0x4E}, false, std::nullopt},           // too short to carry an id
         }) {
        Answer(c.plain);
        bool called = false;
        std::optional<std::vector<uint8_t>> payload;
        mgr->RegisterListener(2, 1, [&](const std::optional<std::vector<uint8_t>>& p) {
            called = true;
            payload = p;
        });
        // Counted before the post leaves: the web thread may deliver it at once.
        const size_t before = Received();
        ButtonClick click;
        mgr->Quest(click);
        // Two of the cases must not call the listener, so waiting for a call would never end for
        // them. The wait watches for the request to arrive and finish instead.
        ASSERT_TRUE(PollWebUntil([&] {
            mgr->OnUpdate();
            return Received() > before && platform::WebRequests::InFlight() == 0;
        }));
        // The request may have finished after the last OnUpdate inside the wait, so one more
        // delivers its answer.
        mgr->OnUpdate();
        EXPECT_EQ(called, c.called);
        EXPECT_EQ(payload, c.payload);
        // The lambda refers to locals of this round, so it has to go before they do; this also
        // frees the pair for the next round's listener.
        mgr->UnRegisterListener(2, 1);
    }
}

TEST_F(NetMgrTest, DuplicateListenerKeepsTheFirst) {
    Answer({0x21, 0x4E, 0, 0, 1});
    int first = 0, second = 0;
    mgr->RegisterListener(2, 1, [&](const auto&) { ++first; });
    mgr->RegisterListener(2, 1, [&](const auto&) { ++second; });
    ButtonClick click;
    mgr->Quest(click);
    ASSERT_TRUE(PollWebUntil([&] {
        mgr->OnUpdate();
        // Either listener ends the wait, so a call to the wrong one shows up in the counts below
        // and not as a timeout.
        return first + second > 0;
    }));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(NetMgrTest, FailedQuestReachesErrorListeners) {
    const std::string url = http.Url(kPath);
    // With the server stopped the request has nothing to connect to, which produces the failure.
    http.Stop();
    std::vector<std::string> errors;
    const int token =
        mgr->ResisterErrorListener([&](const std::string& e) { errors.push_back(e); });
    int removed = 0;
    const int other = mgr->ResisterErrorListener([&](const std::string&) { ++removed; });
    // Removed before the request, so `removed` staying 0 shows that the token took out this
    // listener and left the other in place.
    mgr->UnResisterErrorListener(other);
    ButtonClick click;
    mgr->Quest(click);
    ASSERT_TRUE(PollWebUntil([&] {
        mgr->OnUpdate();
        return !errors.empty();
    }));
    EXPECT_FALSE(errors[0].empty());
    EXPECT_EQ(removed, 0);
    // The manager lives on until TearDown, while the lambda refers to `errors`, which ends with
    // this test body.
    mgr->UnResisterErrorListener(token);
}

}  // namespace
