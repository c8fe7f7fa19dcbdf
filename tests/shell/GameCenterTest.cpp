/*
 * Checks how the shell switches between game modules and how endpoint settings become URLs. The
 * fixture builds a small content tree in the temporary data folder, loads the Main scene and
 * gathers the log; tests then call SwitchGame, step frames and look at the window, the
 * orientation, the scene's objects and the current setting. Frames run before the first explicit
 * switch, because the entry object starts a switch of its own. The GameInfo tests need no engine,
 * but they work on static state and end by putting default endpoints back.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/assets/Content.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/routine/RoutineScheduler.h"
#include "shell/GameInfo.h"
#include "shell/GameSetting.h"
#include "shell/KRMain.h"
#include "shell/LoadWindow.h"
#include "support/EngineFixture.h"

using namespace platform;
using Korvo::Main::GameInfo;
using Korvo::Main::KRMain;

namespace {

class GameCenterTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The content roots are static state shared between tests, so the old ones are kept for
        // TearDown while the temporary folder is the only root.
        saved_ = Content::Roots();
        Content::SetRoots({dataDir()});
        Write("Resources/LoadWindow.json", R"({"template": {"name": "LoadWindow",
            "components": [{"type": "LoadWindow", "img_load": "img_load"}],
            "children": [{"name": "img_load", "rect": {}}]}})");
        Write("Main.scene.json",
              R"({"objects": [{"name": "KRMain", "components": [{"type": "KRMain"}]}]})");
        // The orientation numbers pick the cases: 1 gives Portrait, 3 gives LandscapeLeft, and 7
        // stands for a value with no match.
        Module("Pic", 1, "pic");
        Module("Land", 3, "pic");
        Module("Plain", 1, "");
        Module("Odd", 7, "");
        Write("Games/Odd/GameMain.scene.json", R"({"objects": [{"name": "OddMarker"}]})");
        // Registered before the scene loads, so that messages from the start are caught too. The
        // callback holds `this`, which is why TearDown has to remove it.
        token_ = Log::AddListener(
            [this](const std::string& m, const std::string&, LogType) { log_ += m + "\n"; });
        ASSERT_TRUE(SceneManager::LoadScene("Main"));
    }
    void TearDown() override {
        Log::RemoveListener(token_);
        Content::SetRoots(saved_);
        EngineFixture::TearDown();
    }
    void Write(const std::string& rel, const std::string& text) {
        auto p = dataDir() / rel;
        std::filesystem::create_directories(p.parent_path());
        // The stream is a temporary, so the file is flushed and closed before Write returns and
        // can be loaded at once.
        std::ofstream(p) << text;
    }
    // Writes the two files a switch looks for. Module("Land", 3, "pic") gives a setting with
    // ScreenOrientation 3 and LoadingImge "pic", and a scene holding one object, "LandMarker",
    // whose presence later proves that this scene was loaded.
    void Module(const std::string& key, int orientation, const std::string& picture) {
        Write("Games/" + key + "/GameSetting.json",
              R"({"record": "GameSetting", "fields": {"ScreenOrientation": )" +
                  std::to_string(orientation) + R"(, "LoadingImge": ")" + picture + R"("}})");
        Write("Games/" + key + "/GameMain.scene.json",
              R"({"objects": [{"name": ")" + key + R"(Marker"}]})");
    }
    // Goes through KRMain::Instance, so it can be used only once the Main scene's entry object is
    // up.
    Korvo::Main::GameCenter& center() { return KRMain::Instance->GameCenter(); }
    GameObject* loadWindow() { return center().loadWin()->gameObject(); }

    std::string log_;

private:
    std::vector<std::filesystem::path> saved_;
    int token_ = 0;
};

TEST_F(GameCenterTest, FirstSwitchWithoutSettingLogsAndLoadsNothing) {
    Frames(60);  // KRMain starts the root game, which this content lacks
    EXPECT_NE(log_.find("[sys]NO GameSetting:Rondafel"), std::string::npos) << log_;
    EXPECT_EQ(center().CurSetting, nullptr);
    EXPECT_FALSE(loadWindow()->activeSelf());
    EXPECT_EQ(Scene::Active().name(), "Main");
    EXPECT_TRUE(loadWindow()->persistent());
    // Besides being inactive, the window is parked far from the origin.
    EXPECT_EQ(loadWindow()->transform()->position(), (Vec3{10000, 10000, 0}));
}

TEST_F(GameCenterTest, PortraitPictureSitsAboveTheCentreAndHidesWhenLoaded) {
    Frames(3);  // the root game's switch has ended
    center().SwitchGame("Pic");
    // No frame has run since SwitchGame, so the window, picture and orientation must be set within
    // the call itself; only the scene load may take time.
    EXPECT_TRUE(loadWindow()->activeSelf());
    auto* win = center().loadWin();
    EXPECT_EQ(win->image(), "pic");
    EXPECT_EQ(win->img_load->transform()->localPosition(), (Vec3{0, 132, 0}));
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    // 1.5 s at the default step of 1/60 s is 90 frames, which must be enough for the load to
    // finish and the window to hide.
    Advance(1.5f);
    EXPECT_NE(GameObject::Find("PicMarker"), nullptr);
    EXPECT_FALSE(loadWindow()->activeSelf());
    EXPECT_EQ(center().CurSetting->GameName, "Pic");
    EXPECT_NE(KRMain::Instance, nullptr);  // the entry survives the scene load

    // Switching to the game already in force must start no new routine, so the count stays the
    // same.
    size_t running = engine().routines().count();
    center().SwitchGame("Pic");
    EXPECT_EQ(engine().routines().count(), running);
}

TEST_F(GameCenterTest, LandscapePictureIsCentredAndUnknownOrientationsMapToUnknown) {
    Frames(3);  // the root game's switch has ended
    center().SwitchGame("Land");
    EXPECT_EQ(center().loadWin()->img_load->transform()->localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    Advance(1.5f);
    // Starts from LandscapeLeft, so the Unknown below must come from this switch and is not left
    // over.
    center().SwitchGame("Odd");
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Unknown);
    EXPECT_FALSE(loadWindow()->activeSelf());  // no picture: the window stays hidden
    Advance(1.5f);
    EXPECT_NE(GameObject::Find("OddMarker"), nullptr);
    // The new scene replaces the old one, so the previous module's marker must be gone.
    EXPECT_EQ(GameObject::Find("LandMarker"), nullptr);
}

TEST_F(GameCenterTest, FailedSwitchKeepsTheCurrentSettingInForce) {
    Frames(3);  // the root game's switch has ended
    center().SwitchGame("Plain");
    Advance(1.5f);
    // No folder was written for this key, so the switch finds no setting and must leave the one
    // from "Plain" untouched.
    center().SwitchGame("Nowhere");
    Advance(1.5f);
    // An ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(center().CurSetting, nullptr);
    EXPECT_EQ(center().CurSetting->GameName, "Plain");
    EXPECT_NE(log_.find("NO GameSetting:Nowhere"), std::string::npos);
}

TEST(GameInfoTest, ConfigurationUrlsExpandOnceFromTheSettings) {
    Korvo::Main::Endpoints e;
    e.adRuleHosts = {"127.0.0.1:9100", "127.0.0.2:9100"};
    GameInfo::SetEndpoints(e);
    // The first call builds one URL per host, in the order of the hosts, and sets the flag checked
    // below; the second call must return the same list.
    auto first = GameInfo::ADCfgUrl();
    EXPECT_EQ(first[0], "http://127.0.0.1:9100/Config/1/3/ADRuleCfg_Android.json");
    EXPECT_EQ(first[1], "http://127.0.0.2:9100/Config/1/3/ADRuleCfg_Android.json");
    EXPECT_TRUE(GameInfo::__ADCfgUrl__Inited);
    EXPECT_EQ(GameInfo::ADCfgUrl(), first);
    GameInfo::SetEndpoints(Korvo::Main::Endpoints{});
}

TEST(GameInfoTest, EndpointFileErrorsAreReportedAndMissingMeansDefaults) {
    testing_support::TempDir dir;
    std::string error;
    EXPECT_TRUE(GameInfo::LoadEndpoints((dir.path() / "none.json").string(), error));
    EXPECT_EQ(GameInfo::DataServerUrl(), "");  // no statistics unless configured
    EXPECT_TRUE(GameInfo::ADCfgUrl().empty());
    // In turn: broken JSON, a root that is not an object, a number for a string, a string for a
    // list, and a host that carries a scheme and a path.
    const char* bad[] = {"{", "[]", R"({"statisticsHost": 5})", R"({"adRuleHosts": "a"})",
                         R"({"gatewayHost": "http://x/y"})"};
    for (const char* text : bad) {
        std::ofstream(dir.path() / "bad.json") << text;
        // Cleared each round, so that a message from the previous file cannot satisfy the check
        // below.
        error.clear();
        EXPECT_FALSE(GameInfo::LoadEndpoints((dir.path() / "bad.json").string(), error)) << text;
        EXPECT_FALSE(error.empty());
    }
    // A valid key beside the misspelt one does not save the file: one unknown key fails the whole
    // load.
    std::ofstream(dir.path() / "typo.json") << R"({"gatewayHost": "127.0.0.9", "statsHost": "a"})";
    EXPECT_FALSE(GameInfo::LoadEndpoints((dir.path() / "typo.json").string(), error));
    EXPECT_NE(error.find(R"(unknown key "statsHost" (did you mean "statisticsHost"?))"),
              std::string::npos)
        << error;
    std::ofstream(dir.path() / "ok.json")
        << R"({"statisticsHost": "127.0.0.1:9999", "gatewayHost": "127.0.0.9"})";
    ASSERT_TRUE(GameInfo::LoadEndpoints((dir.path() / "ok.json").string(), error));
    EXPECT_EQ(GameInfo::DataServerUrl(), "http://127.0.0.1:9999/GameStatic.asmx/GameStaticData");
    EXPECT_EQ(GameInfo::IP(), "127.0.0.9");
    GameInfo::SetEndpoints(Korvo::Main::Endpoints{});
}

}  // namespace
