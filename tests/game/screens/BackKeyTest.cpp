// The back key (Escape, a gamepad's B) on the real arena module: each popup closes as its
// own close button closes it, the topmost first; with none open the hall and the match
// carry on untouched.
#include <gtest/gtest.h>

#include <optional>

#include "framework/ui/UIMgr.h"
#include "game/arena/BallConst.h"
#include "game/screens/ScreenUtil.h"
#include "game/screens/UIAdditionAttribute.h"
#include "game/screens/UIBallGame.h"
#include "game/screens/UIBallHall.h"
#include "game/screens/UIHintPanel.h"
#include "game/screens/UiBallSetting.h"
#include "game/screens/progression/GifBoxBtnPanle.h"
#include "game/screens/progression/UIAward.h"
#include "game/screens/progression/UIBallSkin.h"
#include "platform/ads/AdOverlay.h"
#include "platform/app/InputRouter.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "support/ArenaModuleFixture.h"

using namespace Korvo::Rondafel;
using platform::InputRouter;

namespace {

// Starts each test in the hall, with the arena module up and no popup open.
class BackKeyTest : public ArenaModuleFixture {
protected:
    void SetUp() override {
        ArenaModuleFixture::SetUp();
        // A few frames let the hall window appear before it is looked up.
        Frames(3);
        hall = platform::GameObject::FindObjectOfType<UIBallHall>();
        ASSERT_TRUE(hall);
    }
    // Press and release together, so the next call is a new press and not a held key. The frames
    // after it let the popup finish closing before the test looks.
    void Escape() {
        InputRouter::KeyDown("Escape");
        InputRouter::KeyUp("Escape");
        Frames(2);
    }
    // True while the window manager holds a window for this path.
    bool Open(const char* path) { return WinMgr()->GetUIByPath(path) != nullptr; }

    UIBallHall* hall = nullptr;
};

TEST_F(BackKeyTest, EachPopupOfTheHallClosesTopmostFirst) {
    hall->OnSkinBtn();
    Frames(2);
    ASSERT_TRUE(Open(BallConst::UIBallSkin));
    auto* skin = dynamic_cast<UIBallSkin*>(WinMgr()->GetUIByPath(BallConst::UIBallSkin));
    // Opens the hint on top of the skin window, giving a stack of two on which the order of
    // closing can be seen.
    skin->hintBtn->onClick.Invoke();
    Frames(2);
    ASSERT_TRUE(Open(BallConst::UIHintPanel));
    Escape();
    EXPECT_FALSE(Open(BallConst::UIHintPanel));
    EXPECT_TRUE(Open(BallConst::UIBallSkin)) << "one press closes one popup";
    Escape();
    EXPECT_FALSE(Open(BallConst::UIBallSkin));

    hall->OnSignInBtn();
    Frames(2);
    ASSERT_TRUE(Open(BallConst::UISign_In));
    Escape();
    EXPECT_FALSE(Open(BallConst::UISign_In));

    auto* award = WinMgr()->CreateUIByPath<UIAward>(BallConst::UIAward, false);
    ASSERT_TRUE(award);
    // The award window is set up by hand here, as the test creates it directly instead of through
    // the hall.
    award->Init(false);
    Frames(2);
    // A gamepad's B is the same key.
    InputRouter::GamepadButton("b", true);
    InputRouter::GamepadButton("b", false);
    Frames(2);
    EXPECT_FALSE(Open(BallConst::UIAward));
    EXPECT_FALSE(hall->isOnAwardWindow) << "closed the way its button closes it";

    // The gift box panel is part of the hall, not a window of its own, so its object's active flag
    // is checked instead of the window manager.
    hall->OnGiftBoxBtn();
    Frames(1);
    ASSERT_TRUE(hall->gifBoxBtnPanle->gameObject()->activeSelf());
    Escape();
    EXPECT_FALSE(hall->gifBoxBtnPanle->gameObject()->activeSelf());

    // The settings are likewise a part of the hall, opened and closed by a toggle; the back key
    // must switch that toggle off.
    auto* settings = hall->gameObject()->GetComponentInChildren<UiBallSetting>();
    ASSERT_TRUE(settings && settings->settingToggle);
    settings->settingToggle->set_isOn(true);
    Escape();
    EXPECT_FALSE(settings->settingToggle->isOn());

    // Nothing open: the hall stays.
    Escape();
    EXPECT_TRUE(Open(BallConst::UIBallHall));
    // Only the hall is left, so none of the popups above lingers and the last press did not close
    // it.
    EXPECT_EQ(WinMgr()->openCount(), 1u);
}

TEST_F(BackKeyTest, InTheMatchItClosesTheBoostWindowAndThenLeavesTheMatchAlone) {
    hall->OnGameStartBtn();
    Frames(2);
    ASSERT_TRUE(Open(BallConst::UIAdditionAttribute));
    Escape();
    EXPECT_FALSE(Open(BallConst::UIAdditionAttribute));
    // Long enough for the delay between closing the boost window and the start of play to run out.
    Frames(100);
    BallGameManage* manage = FindBallGameManage();
    EXPECT_FALSE(manage->isPause) << "the ready-go ran as after a tap on close";
    Escape();
    Frames(10);
    EXPECT_TRUE(Open(BallConst::UIBallGame));
    EXPECT_TRUE(manage->gameScene()) << "the match goes on";
}

TEST_F(BackKeyTest, AShownAdvertClosesWithoutItsRewardBeforeItsEnd) {
    // Empty until the advert reports back, which tells "never called" apart from "called with
    // false".
    std::optional<bool> completed;
    platform::AdOverlay::Open({"admob", "rewardedVideo", 15, [&](bool c) { completed = c; }});
    hall->OnSkinBtn();
    Frames(2);
    // The skin window was opened after the advert, yet the advert takes this press: it ranks above
    // the windows whatever the order of opening.
    Escape();
    ASSERT_TRUE(completed.has_value());
    EXPECT_FALSE(*completed);
    EXPECT_TRUE(Open(BallConst::UIBallSkin)) << "the advert first, the window under it next";
    Escape();
    EXPECT_FALSE(Open(BallConst::UIBallSkin));
}

}  // namespace
