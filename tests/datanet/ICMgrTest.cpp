/*
 * Checks how ICMgr picks its backends from configuration records and passes events on to them. The
 * fixture gives each of its tests a fresh content root, Config writes records there, and
 * mgr->Init() then sets up the backends that enabled records name, so records must be written
 * before it. The recording backends append to one shared log, Seen(), which shows who was called
 * and in what order. The last test stands apart and reads the shipped content instead.
 */
#include "datanet/ICMgr.h"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "datanet/ICConfigBase.h"
#include "datanet/ICMgr_File.h"
#include "platform/assets/AssetGroup.h"
#include "platform/assets/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/device/SystemInfo.h"
#include "support/EngineFixture.h"

using namespace InformationCollection;

namespace {

// The tests name backends only by text in a record and hold no instance of them, so the calls are
// logged in a static list that both sides can reach.
std::vector<std::string>& Seen() {
    static std::vector<std::string> seen;
    return seen;
}

// Two recording backends and one that fails.
class FirstBackend : public ICMgrBase {
public:
    void Init(ICConfigBase&) override { Seen().push_back("first:init"); }
    void SendEvent(const std::string& key) override { Seen().push_back("first:" + key); }
    void SendEvent(const std::string& key, const std::string& value) override {
        Seen().push_back("first:" + key + "=" + value);
    }
    void OnApplicationPause(bool paused) override {
        Seen().push_back(paused ? "first:pause" : "first:resume");
    }
};
// Only Init and the one-argument SendEvent are overridden. Valued events and pauses run the
// inherited code and are logged as "first:", even when this backend receives them.
class SecondBackend : public FirstBackend {
public:
    void Init(ICConfigBase&) override { Seen().push_back("second:init"); }
    void SendEvent(const std::string& key) override { Seen().push_back("second:" + key); }
};
// Init logs nothing, so an entry in Seen() cannot come from this backend's start.
class ThrowingBackend : public FirstBackend {
public:
    void Init(ICConfigBase&) override {}
    void SendEvent(const std::string&) override { throw std::runtime_error("backend down"); }
};
IC_BACKEND(FirstBackend, "Tests.FirstBackend");
IC_BACKEND(SecondBackend, "Tests.SecondBackend");
IC_BACKEND(ThrowingBackend, "Tests.ThrowingBackend");

class ICMgrTest : public ::testing::Test {
protected:
    // The new root is set and loaded resources are dropped before the manager exists, so that a
    // test starts from its own records.
    void SetUp() override {
        Seen().clear();
        savedRoots = platform::Content::Roots();
        std::filesystem::create_directories(content.path() / "Resources");
        platform::Content::SetRoots({content.path()});
        platform::Resources::UnloadAll();
        engine = std::make_unique<platform::Engine>();
        mgr = platform::GameObject::Create("ICMgr")->AddComponent<ICMgr>();
    }
    // The engine goes first, while the test's content is still in place; mgr must not be used
    // after that. The saved roots come back last for the tests that follow.
    void TearDown() override {
        engine.reset();
        platform::Resources::UnloadAll();
        platform::Content::SetRoots(savedRoots);
    }
    void Config(const std::string& file, bool enabled, const std::string& path) {
        nlohmann::json j{{"record", "ICConfigBase"},
                         {"fields", {{"isEnabled", enabled}, {"IcMgrPath", path}}}};
        std::ofstream(content.path() / "Resources" / file) << j.dump();
    }

    testing_support::TempDir content;
    std::vector<std::filesystem::path> savedRoots;
    std::unique_ptr<platform::Engine> engine;
    // Not owned here: the component belongs to the ICMgr object created in SetUp.
    ICMgr* mgr = nullptr;
};

// The second record is written before the first, so the expected order can only come from the file
// names, not from the order of writing. The disabled record names the throwing backend, which
// would make SendEvent fail if it were set up.
TEST_F(ICMgrTest, EventsReachEveryEnabledBackendInRecordOrder) {
    Config("b_second.json", true, "Tests.SecondBackend");
    Config("a_first.json", true, "Tests.FirstBackend");
    Config("c_off.json", false, "Tests.ThrowingBackend");
    // A resource without a "record" entry must not count as a configuration.
    std::ofstream(content.path() / "Resources" / "Window.json") << R"({"template": {"name": "W"}})";
    mgr->Init();
    ASSERT_EQ(mgr->ICBases->size(), 2u);
    mgr->SendEvent("start");
    mgr->SendEvent("coin", "5");
    mgr->OnApplicationPause(true);
    // "first:coin=5" and "first:pause" appear twice because SecondBackend inherits those two
    // methods.
    EXPECT_EQ(Seen(), (std::vector<std::string>{"first:init", "second:init", "first:start",
                                                "second:start", "first:coin=5", "first:coin=5",
                                                "first:pause", "first:pause"}));
}

TEST_F(ICMgrTest, NoEnabledRecordMeansEventsGoNowhere) {
    Config("off.json", false, "Tests.FirstBackend");
    mgr->Init();
    EXPECT_TRUE(mgr->ICBases->empty());
    mgr->SendEvent("start");
    mgr->BuyEvent("skin", 0.99f, CurrencyEnum::USD);
    mgr->Close();
    EXPECT_TRUE(Seen().empty());
}

// The unknown name sits in the record that sorts first, so skipping it must not stop the records
// after it from loading.
TEST_F(ICMgrTest, UnknownBackendIsSkippedAndEventsBeforeInitAreDropped) {
    mgr->SendEvent("early");  // logged, not a crash
    Config("a.json", true, "Tests.NoSuchBackend");
    Config("b.json", true, "Tests.FirstBackend");
    mgr->Init();
    ASSERT_EQ(mgr->ICBases->size(), 1u);
    mgr->SendEvent("start");
    EXPECT_EQ(Seen(), (std::vector<std::string>{"first:init", "first:start"}));
}

// A resource whose "record" is not a text is some other file: skipped, never an abort.
TEST_F(ICMgrTest, AResourceWhoseRecordIsNotATextIsSkipped) {
    // A number, an array and a null as "record", then a file that is not an object at all. Hashing
    // the text gives each one its own file name.
    for (const char* text : {R"({"record": 5})", R"({"record": ["ICConfigBase"]})",
                             R"({"record": null, "fields": {}})", "[1, 2]"})
        std::ofstream(content.path() / "Resources" /
                      (std::to_string(std::hash<std::string>{}(text)) + ".json"))
            << text;
    Config("b.json", true, "Tests.FirstBackend");
    mgr->Init();
    ASSERT_EQ(mgr->ICBases->size(), 1u);
}

// a.json sorts before b.json, so the exception leaves SendEvent before FirstBackend gets its turn
// and the log holds its init alone.
TEST_F(ICMgrTest, ABackendsFailureReachesTheCallerAndLaterBackendsMissIt) {
    Config("a.json", true, "Tests.ThrowingBackend");
    Config("b.json", true, "Tests.FirstBackend");
    mgr->Init();
    EXPECT_THROW(mgr->SendEvent("start"), std::runtime_error);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"first:init"}));
}

TEST_F(ICMgrTest, FileBackendAppendsOneJsonLinePerEvent) {
    testing_support::TempDir data;
    const auto before = platform::SystemInfo::dataFolder();
    // The data folder is process-wide, so it is pointed at the temporary one before Init and the
    // old one is kept for restoring.
    platform::SystemInfo::SetDataFolder(data.path());
    Config("file.json", true, "InformationCollection.ICMgr_File");
    mgr->Init();
    mgr->SendEvent("time4");
    // The quote in the value checks the escaping: written raw, it would make the line fail to
    // parse below.
    mgr->SendEvent("Role_2_3", "x\"y");
    mgr->BuyEvent("gold pack", 1.5f, CurrencyEnum::EUR);
    std::ifstream in(data.path() / "events.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    // Restored before the ASSERT, since a failing ASSERT returns at once and would leave later
    // tests with a deleted folder.
    platform::SystemInfo::SetDataFolder(before);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["key"], "time4");
    EXPECT_EQ(lines[1]["value"], "x\"y");
    EXPECT_EQ(lines[2]["event"], "BuyEvent");
    EXPECT_EQ(lines[2]["currency"], "EUR");
    EXPECT_TRUE(lines[0].contains("time"));
}

TEST(ICConfigContentTest, FileBackendIsOffInTheShippedContent) {
    platform::Resources::UnloadAll();
    auto configs = ICMgr::LoadConfigs();
    // Without this an empty list would pass, as the loop would have nothing to check.
    ASSERT_FALSE(configs.empty());
    for (ICConfigBase* c : configs)
        if (c->IcMgrPath == "InformationCollection.ICMgr_File") {
            EXPECT_FALSE(c->isEnabled);
        }
}

}  // namespace
