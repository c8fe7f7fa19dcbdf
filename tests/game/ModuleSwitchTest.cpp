// A module switched away from and back to keeps nothing of the module that ran before: the
// hub, its outlets and the joystick's state all go with the old scene.
#include <gtest/gtest.h>

#include "game/arena/BallGameManage.h"
#include "game/arena/BallInput.h"
#include "game/screens/UIAdditionAttribute.h"
#include "game/screens/UIBallHall.h"
#include "platform/app/InputRouter.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "shell/GameMainC.h"
#include "support/ArenaModuleFixture.h"

using namespace Korvo::Rondafel;

namespace {

class ModuleSwitchTest : public ArenaModuleFixture {
protected:
    void SetUp() override {
        platform::Screen::SetSize(540, 960);
        ArenaModuleFixture::SetUp();
    }
    void TearDown() override {
        platform::InputRouter::ReleaseAll();
        platform::Input::FeedKey(platform::KeyCode::RightArrow, false);
        ArenaModuleFixture::TearDown();
    }
    // From the hall into a running match, the ready-go over.
    BallInput* StartMatch() {
        Frames(3);
        platform::GameObject::FindObjectOfType<UIBallHall>()->OnGameStartBtn();
        Frames(2);
        platform::GameObject::FindObjectOfType<UIAdditionAttribute>()->OnCloseBtn();
        Frames(150);
        BallGameManage* hub = FindBallGameManage();
        EXPECT_TRUE(hub && !hub->isPause);
        return hub ? hub->selfBallInput.get() : nullptr;
    }
    // The running module (both scenes run the arena's module under its key) goes to `game`;
    // true once the new scene's hub stands in place of the old one.
    bool SwitchTo(const char* game) {
        platform::Ref<BallGameManage> old = FindBallGameManage();
        auto* module =
            Korvo::Main::KRMain::Instance->DataCenter().Get<Korvo::Main::GameMainC*>("Rondafel");
        if (!module) return false;
        module->GoTo(game);
        for (int frame = 0; frame < 600; ++frame) {
            Frame();
            BallGameManage* now = FindBallGameManage();
            if (!old.get() && now) return true;
        }
        return false;
    }
};

TEST_F(ModuleSwitchTest, TheModuleStartedAgainKeepsNothingOfTheOneBefore) {
    ASSERT_TRUE(StartMatch());
    // A finger holds the stick as the player leaves; it lifts while the other module runs.
    platform::InputRouter::PointerDown(0, {270, 300});
    platform::InputRouter::PointerMove(0, {370, 300});
    Frames(1);
    platform::Ref<BallGameManage> first = FindBallGameManage();
    first->outlets.sendEvent = [](const std::string&) { ADD_FAILURE() << "an old outlet"; };

    ASSERT_TRUE(SwitchTo("Hall"));
    EXPECT_FALSE(first.get()) << "the old hub and its outlets went with its scene";
    platform::InputRouter::PointerUp(0, {370, 300});
    Frames(1);
    ASSERT_TRUE(SwitchTo("Rondafel"));

    BallInput* ball = StartMatch();
    ASSERT_TRUE(ball);
    // The keys steer: no finger holds the new match's stick.
    platform::Input::FeedKey(platform::KeyCode::RightArrow, true);
    Frames(2);
    EXPECT_LT((ball->joystickDir - platform::Vec3{1, 0, 0}).magnitude(), 1e-3f)
        << ball->joystickDir.x << "," << ball->joystickDir.z;
}

}  // namespace
