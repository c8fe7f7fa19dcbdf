#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "datanet/ButtonClick.h"
#include "datanet/ByteMap.h"
#include "datanet/NetMgr.h"
#include "foundation/CommonTool.h"
#include "platform/web/WebRequests.h"
#include "support/DevServerProcess.h"
#include "support/EngineFixture.h"
#include "support/LoopbackHttpServer.h"

using Korvo::DataNet::ByteMap;
using Korvo::DataNet::NetMgr;
using nlohmann::json;
using testsupport::DevServerProcess;

namespace {

const std::string kPath = "/GameStatic.asmx/GameStaticData";

std::string Substituted(const std::string& plain) {
    std::vector<uint8_t> bytes(plain.begin(), plain.end());
    ByteMap::Apply(NetMgr::g_SendByteMap, bytes);
    return std::string(bytes.begin(), bytes.end());
}

class DevServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(NetMgr::TablesLoaded());
        machine = CommonTool::GetMachineID();
        std::ofstream(folder.path() / "adcfg.json") << R"({"rules":[1,2,3]})";
        server = std::make_unique<DevServerProcess>(
            folder.path() / "records.db",
            std::vector<std::string>{"--adcfg", (folder.path() / "adcfg.json").string()});
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
    }
    int Post(const std::string& id, const std::string& plainBody) {
        auto res =
            client->Post((kPath + id).c_str(), Substituted(plainBody), "application/octet-stream");
        return res ? res->status : -1;
    }
    json Records() {
        auto res = client->Get("/records");
        return res ? json::parse(res->body) : json();
    }
    std::string Button(int id) {
        return R"({"ButtonID":)" + std::to_string(id) + R"(,"KindID":1,"TypeID":3,"Machine":")" +
               machine + "\"}";
    }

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
    EXPECT_EQ(answer, (std::vector<uint8_t>{0x21, 0x4E, 0, 0})) << "the answer names record 20001";
    const std::string draw =
        R"({"Params1":"1","Params2":"3","Params3":"2","Params4":"40","Params5":"0",)"
        R"("Params6":"75","Params7":null,"Params8":null,"Params9":null,"Params10":null,)"
        R"("KindID":1,"TypeID":3,"Machine":")" +
        machine + "\"}";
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
    EXPECT_LE(records[0]["receivedMs"].get<int64_t>(), records[2]["receivedMs"].get<int64_t>());
}

TEST_F(DevServerTest, BadBodiesAreRefusedCountedAndSurvived) {
    const std::string m = machine;
    struct Case {
        std::string id, body;
        int status;
    };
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
    EXPECT_EQ(stats["rejected"], cases.size() + 1);
    EXPECT_EQ(stats["accepted"], 1);
    EXPECT_EQ(Records().size(), 1u);
}

TEST_F(DevServerTest, ServesTheAdRuleConfiguration) {
    auto res = client->Get("/Config/1/3/ADRuleCfg_Android.json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, R"({"rules":[1,2,3]})");
    EXPECT_EQ(client->Get("/Config/../../etc/passwd")->status, 404);
}

TEST_F(DevServerTest, RecordsOutliveTheServer) {
    EXPECT_EQ(Post("20001", Button(5)), 200);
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
    EXPECT_EQ(Post("10001", login), 200);
    auto page = client->Get("/");
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("LoginUserInfo"), std::string::npos);
    EXPECT_NE(page->body.find("&lt;script&gt;x&lt;/script&gt;"), std::string::npos);
    EXPECT_EQ(page->body.find("<script>"), std::string::npos);
}

TEST_F(DevServerTest, TheGameClientsRecordsArrive) {
    NetMgr mgr(server->Url(kPath));
    Korvo::DataNet::ButtonClick click;
    click.ButtonID = 0;
    mgr.Send(click);
    EXPECT_EQ(platform::WebRequests::Drain(std::chrono::seconds(2)), 0u);
    json records = Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["kind"], "ButtonClick");
    EXPECT_EQ(records[0]["record"]["Machine"], machine);
}

}  // namespace

namespace {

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
