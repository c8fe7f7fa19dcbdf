// The shop's, calendar's and help windows opened through the module's window manager, and
// the settings panel, as the hall opens and places them.
#include <gtest/gtest.h>

#include <limits>

#include "framework/ui/UIMgr.h"
#include "game/arena/ArenaOutlets.h"
#include "game/arena/BallConst.h"
#include "game/arena/GoldManage.h"
#include "game/screens/UIAddGoldAnim.h"
#include "game/screens/UiBallSetting.h"
#include "game/screens/progression/SignView.h"
#include "game/screens/progression/SkinInfo.h"
#include "game/screens/progression/SkinInterfaceManage.h"
#include "game/screens/progression/UIBallSkin.h"
#include "game/screens/progression/UISign_In.h"
#include "platform/render/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/ArenaModuleFixture.h"

namespace {

using namespace Korvo::Rondafel;
using platform::GameObject;

class ShopWindowsTest : public ArenaModuleFixture {
protected:
    // The base class comes first because it brings up the module the tests work on. The outlets
    // are then replaced with empty ones, so a test sees only the callbacks it installs itself.
    void SetUp() override {
        ArenaModuleFixture::SetUp();
        outlets() = {};
    }
    // Moves the test's own clock on by dt and hands it to Time before running the frame, so
    // everything updated in that frame sees the new time. By default 60 calls make one second.
    void Frames(int n = 1, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) {
            t += dt;
            platform::Time::BeginFrame(dt, t);
            engine->RunFrame();
        }
    }
    LumBasic::UI::UIMgr& Mgr() { return *FindBallGameManage()->winMgr; }
    template <typename T>
    T* Open(const char* path) {
        T* w = Mgr().CreateUIByPath<T>(path, true);
        Frames(2);  // the window, then its entries, start
        return w;
    }
    // Gives null both when the path names no child and when that child has no Button. Callers
    // invoke the result directly, so a renamed node in a template crashes the test instead of
    // failing an expectation.
    static platform::Button* ButtonAt(GameObject* root, const char* path) {
        platform::Transform* t = root->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<platform::Button>() : nullptr;
    }
};

TEST_F(ShopWindowsTest, TheSkinWindowShowsEveryTabAndClosesWithItsCallback) {
    auto* w = Open<UIBallSkin>(BallConst::UIBallSkin);
    ASSERT_TRUE(w);
    int closed = 0;
    w->OnCloseCall = [&] { ++closed; };
    auto* shop = w->gameObject()->GetComponentInChildren<SkinInterfaceManage>();
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->skinInfos.size(), 17u);
    EXPECT_EQ(shop->nowSkinSelectEnum, SkinSelectEnum::Person);
    shop->carToggle->set_isOn(true);  // the tab group switches the character tab off
    EXPECT_FALSE(shop->personToggle->isOn());
    EXPECT_EQ(shop->nowSkinSelectEnum, SkinSelectEnum::Car);
    // Changing the tab replaces the entry list, 17 characters giving way to 15 cars, so pointers
    // taken from skinInfos before the switch must not be used after it.
    EXPECT_EQ(shop->skinInfos.size(), 15u);
    Frames(2);
    // The gold display follows a purchase.
    prefs->set_Gold(400);
    auto* gold = w->gameObject()->GetComponentInChildren<GoldManage>();
    ASSERT_TRUE(gold && gold->goldUIText);
    EXPECT_EQ(gold->goldUIText->text(), "400");
    // The entry is looked up by sprite name, so the test does not depend on the order of the
    // shop's list. If no entry matches, nothing is clicked and the next expectation fails.
    for (auto& e : shop->skinInfos)
        if (e->shopInfo->spriteName() == "CarLevel_1_3") e->skinButton->onClick.Invoke();
    EXPECT_EQ(prefs->nowCar(), "CarLevel_1_3");
    // The purchase takes the whole balance, 400 to 0, and the text is right without another frame,
    // so the display is told of the change and does not wait for an update.
    EXPECT_EQ(gold->goldUIText->text(), "0");
    // Help opens once however often it is asked for.
    size_t open = Mgr().openCount();
    // Both clicks come before a frame runs, so the second must be refused even though the first
    // help window has not yet been through a frame.
    ButtonAt(w->gameObject(), "Panel/HintBtn")->onClick.Invoke();
    ButtonAt(w->gameObject(), "Panel/HintBtn")->onClick.Invoke();
    Frames();
    EXPECT_EQ(Mgr().openCount(), open + 1);
    ButtonAt(w->gameObject(), "Shadow")->onClick.Invoke();
    Frames();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Mgr().GetUIByPath(BallConst::UIBallSkin));
}

TEST_F(ShopWindowsTest, SigningInTheWindowFliesCoinsToItsGoldDisplay) {
    auto* w = Open<UISign_In>(BallConst::UISign_In);
    ASSERT_TRUE(w && w->goldManage);
    auto* view = w->gameObject()->GetComponentInChildren<SignView>();
    ASSERT_TRUE(view && view->buttons[0]);
    // The text reads 500 straight after the click, with no frame in between: the balance is paid
    // at once and the coins are only decoration.
    view->buttons[0]->onClick.Invoke();
    EXPECT_EQ(prefs->Gold(), 500);
    EXPECT_EQ(w->goldManage->goldUIText->text(), "500");
    auto* coins = w->gameObject()->GetComponentInChildren<UIAddGoldAnim>();
    ASSERT_TRUE(coins);
    EXPECT_EQ(coins->transform()->childCount(), UIAddGoldAnim::kCoins);
    // A Ref turns false when its object is destroyed. The raw coins pointer would dangle after the
    // flight and could not be tested.
    platform::Ref<GameObject> anim = coins->gameObject();
    // 90 frames of 1/60 second make 1.5 seconds, which leaves 0.4 to spare after the last coin
    // lands at 1.1.
    Frames(90);  // the longest flight is 0.4 + 0.7 seconds
    EXPECT_FALSE(anim);
    int closed = 0;
    w->OnCloseCall = [&] { ++closed; };
    ButtonAt(w->gameObject(), "Panel/OkBtn")->onClick.Invoke();
    EXPECT_EQ(closed, 1);
}

class SettingPanelTest : public ShopWindowsTest {
protected:
    // Replaces the panel with a new one and runs a frame so that it starts. It returns null if the
    // template is missing or lacks the component, so callers assert on the result before reading
    // its fields.
    UiBallSetting* Place() {
        // The pointer must be null or point at a living panel here, because it is followed to find
        // the object to destroy.
        if (panel) platform::Destroy(panel->gameObject());
        GameObject* g =
            FindBallGameManage()->CerateGameObj("Games/Rondafel/UI/SettingPanel", nullptr);
        panel = g ? g->GetComponent<UiBallSetting>() : nullptr;
        Frames();
        return panel;
    }
    UiBallSetting* panel = nullptr;
};

TEST_F(SettingPanelTest, TheMarkShowsUntilTheButtonIsFirstUsed) {
    ASSERT_TRUE(Place());
    EXPECT_TRUE(panel->markObj->activeSelf());
    panel->settingToggle->set_isOn(true);
    EXPECT_FALSE(panel->markObj->activeSelf());
    EXPECT_EQ(prefs->settingBtnClickNum(), 2);
    EXPECT_EQ(panel->settingBtnAnim->currentState(), "Play");
    panel->settingToggle->set_isOn(false);
    EXPECT_EQ(panel->settingBtnAnim->currentState(), "Upend");
    Restart();
    // The old panel belongs to the run that Restart ended. Without clearing the pointer, Place
    // would follow it to destroy an object that is no longer there.
    panel = nullptr;
    ASSERT_TRUE(Place());
    EXPECT_FALSE(panel->markObj->activeSelf());
    // An edited count at the maximum stays there.
    prefs->set_settingBtnClickNum(std::numeric_limits<int>::max());
    // Adding one to the largest int would overflow, which is undefined for signed numbers, so the
    // count has to stop at the maximum.
    panel->settingToggle->set_isOn(true);
    EXPECT_EQ(prefs->settingBtnClickNum(), std::numeric_limits<int>::max());
}

TEST_F(SettingPanelTest, TheSwitchesStoreTheirValuesAndDriveTheMusic) {
    std::vector<std::string> music;
    // The recorders go in before the panel is placed, so a call made while it starts would be
    // caught by the check that the list is empty.
    outlets().playHallBgm = [&] { music.push_back("hall"); };
    outlets().stopBgm = [&] { music.push_back("stop"); };
    ASSERT_TRUE(Place());
    EXPECT_TRUE(panel->shakeToggle->isOn() && panel->soundToggle->isOn() &&
                panel->bgmToggle->isOn());
    EXPECT_TRUE(music.empty());  // the switches already stood as stored
    panel->bgmToggle->set_isOn(false);
    panel->soundToggle->set_isOn(false);
    panel->shakeToggle->set_isOn(false);
    EXPECT_FALSE(prefs->isOnBgm());
    EXPECT_FALSE(prefs->isOnSound());
    EXPECT_FALSE(prefs->isOnShake());
    panel->bgmToggle->set_isOn(true);
    // Order and number both matter: switching the music off gives one stop and switching it on
    // gives one start, while the sound and shake switches add nothing.
    EXPECT_EQ(music, (std::vector<std::string>{"stop", "hall"}));
    // A new panel takes the stored values.
    prefs->set_isOnBgm(false);
    // Cleared before the new panel is placed, so whatever is recorded next comes from its start
    // alone. A stored "off" differs from the switch's initial state and so stops the music once,
    // whereas a stored "on" made no call above.
    music.clear();
    Place();
    EXPECT_FALSE(panel->bgmToggle->isOn());
    EXPECT_FALSE(panel->soundToggle->isOn());
    EXPECT_EQ(music, std::vector<std::string>{"stop"});
}

}  // namespace
