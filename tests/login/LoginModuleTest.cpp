#include <gtest/gtest.h>

#include <algorithm>

#include "framework/net/OneThreadSynchronizationContext.h"
#include "game/GameMainBall.h"
#include "login/GameMainLogin.h"
#include "login/UILogin.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "shell/GameInfo.h"
#include "shell/KRMain.h"
#include "support/EngineFixture.h"
#include "support/GatewayProcess.h"
#include "support/NetPump.h"

using namespace Korvo;
using LumBasic::Net::OneThreadSynchronizationContext;

namespace {

// The shell started with the Login module, against a gateway on port 9000 of a loopback
// address of the test's own.
class LoginModuleTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        // The login goes on to the arena game, which keeps its save in the store.
        std::string error;
        ASSERT_TRUE(platform::PlayerPrefs::Open((dir.path() / "settings.db").string(), error))
            << error;
        EngineFixture::SetUp();
        saved = Main::GameInfo::endpoints();
        Main::Endpoints e = saved;
        e.gatewayHost = gateway.Host();
        Main::GameInfo::SetEndpoints(e);
        Main::KRMain::StartModule = "Login";
        ASSERT_TRUE(platform::SceneManager::LoadScene("Main"));
        for (int i = 0; i < 600 && !Module(); ++i)
            Frame(0.01f);
        ASSERT_NE(Module(), nullptr);
    }
    void TearDown() override {
        Main::KRMain::StartModule.clear();
        Main::GameInfo::SetEndpoints(saved);
        EngineFixture::TearDown();
        platform::PlayerPrefs::Close();
    }
    Login::GameMainLogin* Module() {
        if (!Main::KRMain::Instance) return nullptr;
        return Main::KRMain::Instance->DataCenter().Get<Login::GameMainLogin*>("Login");
    }
    Core::DataCenter& Data() { return Main::KRMain::Instance->DataCenter(); }
    // Short frames while the sockets work in wall-clock time, so the loading bar barely moves.
    bool FramesUntil(const std::function<bool()>& done) {
        return testsupport::PumpUntil(done, [this] { Frame(0.0005f); });
    }

    testing_support::TempDir dir;
    testsupport::GatewayProcess gateway{1, {}, 9000};
    Main::Endpoints saved;
    testsupport::LogCapture log;
};

}  // namespace

TEST_F(LoginModuleTest, VisitorIsLoggedInAndTheModuleGoesOnToHall) {
    ASSERT_TRUE(FramesUntil([&] { return Data().Has("UserID"); }));
    EXPECT_TRUE(gateway.WaitForLine("logon visitor MachineID="));
    EXPECT_EQ(Data().Get<std::string>("UserName").find('\0'), std::string::npos);
    EXPECT_EQ(Data().Get<std::string>("StrCity"), "Porto");
    EXPECT_EQ(Data().Get<int32_t>("DwGender"), 1);

    auto* window = platform::GameObject::Find("UILogin");
    ASSERT_NE(window, nullptr);
    auto* ui = window->GetComponent<Login::UILogin>();
    EXPECT_LT(ui->FillAmount(), 1.0f);
    // "Hall" is the arena game, opened at its hall.
    for (int i = 0; i < 600 && !platform::GameObject::Find("UIBallHall"); ++i)
        Frame(0.01f);
    EXPECT_NE(platform::GameObject::Find("UIBallHall"), nullptr);
    EXPECT_NE(Data().Get<Rondafel::GameMainBall*>("Rondafel"), nullptr);
    EXPECT_FALSE(log.Contains("NO GameSetting:Hall"));
    EXPECT_FALSE(Data().Has("Login"));
    EXPECT_TRUE(Data().Has("UserID"));  // the user's fields stay for later modules
    // One logon on one connection, and none after it.
    Advance(3);
    const std::string out = gateway.Output();
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("logon visitor"), 1u) << out;
    EXPECT_EQ(count("accept gateway"), 1u) << out;
}

TEST_F(LoginModuleTest, DisablingAndEnablingTheWindowKeepsOneHandlerEach) {
    auto* window = platform::GameObject::Find("UILogin");
    ASSERT_NE(window, nullptr);
    window->SetActive(false);
    window->SetActive(true);
    window->SetActive(false);
    auto& dispatch = Module()->NetMgr().m_messageDispatch;
    LumBasic::Net::MPInfo failure(std::vector<uint8_t>{7, 0, 0, 0, 0, 0}, 6, 100, 101, 0, 0, 0);
    dispatch.MessageDispatch(&failure, LumBasic::Net::enSocketType::Login);
    EXPECT_TRUE(log.Contains("MessageDispatch(NoRegister): 0: mainID: 100 | subId:101"));
    window->SetActive(true);
    dispatch.MessageDispatch(&failure, LumBasic::Net::enSocketType::Login);
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& l) {
                                return l.find("visitor logon refused: 7") != std::string::npos;
                            }),
              1);
}

TEST_F(LoginModuleTest, TheBarFillsInQuintOnTheWindowLayerAndTheWindowClosesWithTheModule) {
    auto* window = platform::GameObject::Find("UILogin");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->transform()->parent(),
              Module()->WinMgr().GetUIParent(LumBasic::UI::UIType::WindowUI));
    auto* ui = window->GetComponent<Login::UILogin>();
    ASSERT_TRUE(ui->img_Loding);
    EXPECT_EQ(ui->img_Loding->type, platform::Image::Type::Filled);
    Advance(0.5f);
    // In-quint: barely started at half time (a success answer restarts it from there).
    EXPECT_GT(ui->FillAmount(), 0.0f);
    EXPECT_LT(ui->FillAmount(), 0.1f);
    platform::Ref<platform::GameObject> opened = window;
    for (int i = 0; i < 200 && Data().Has("Login"); ++i)
        Frame();
    ASSERT_FALSE(Data().Has("Login"));
    // The module's teardown closed its window at once, before the switcher's next scene.
    Frame();
    EXPECT_FALSE(opened);
}
