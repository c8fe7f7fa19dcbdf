// The match screen's joystick under real pointer input: a floating stick shown where the
// finger lands, its knob held to the base's rim, the steering it gives the player's ball,
// and one finger only (a second finger neither re-anchors it nor ends the steering).
#include <gtest/gtest.h>

#include "game/arena/BallInput.h"
#include "game/arena/JoystickParent.h"
#include "game/screens/UIAdditionAttribute.h"
#include "game/screens/UIBallHall.h"
#include "game/screens/UIJoystickArea.h"
#include "platform/app/InputRouter.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UILayout.h"
#include "support/ArenaModuleFixture.h"

using namespace Korvo::Rondafel;
using platform::InputRouter;
using platform::Vec2;
using platform::Vec3;

namespace {

class JoystickTest : public ArenaModuleFixture {
protected:
    void SetUp() override {
        platform::Screen::SetSize(540, 960);
        ArenaModuleFixture::SetUp();
        manage = FindBallGameManage();
        Frames(3);
        platform::GameObject::FindObjectOfType<UIBallHall>()->OnGameStartBtn();
        Frames(2);
        platform::GameObject::FindObjectOfType<UIAdditionAttribute>()->OnCloseBtn();
        Frames(150);  // the loading cover gone, the ready-go over
        ASSERT_FALSE(manage->isPause);
        area = platform::GameObject::FindObjectOfType<UIJoystickArea>();
        ASSERT_TRUE(area && area->stick && area->stickBase && area->stickKnob);
        ball = manage->selfBallInput.get();
    }
    void TearDown() override {
        InputRouter::ReleaseAll();
        ArenaModuleFixture::TearDown();
    }
    JoystickParent& Stick() { return *area->GetComponent<JoystickParent>(); }
    static Vec2 Centre(const platform::Transform* r) {
        return platform::UILayout::ScreenRect(*r).center();
    }
    void ExpectDir(Vec3 want) {
        EXPECT_LT((ball->joystickDir - want).magnitude(), 1e-3f)
            << ball->joystickDir.x << "," << ball->joystickDir.z;
    }

    BallGameManage* manage = nullptr;
    UIJoystickArea* area = nullptr;
    BallInput* ball = nullptr;
};

TEST_F(JoystickTest, AStickAppearsWhereTheFingerLandsAndItsKnobStaysOnTheBase) {
    EXPECT_EQ(area->stick->alpha(), 0) << "nothing shows before a touch";
    // High on the screen, where no button is: the whole match screen steers.
    Vec2 press{150, 700};
    InputRouter::PointerDown(0, press);
    Frames(1);
    EXPECT_EQ(area->stick->alpha(), 1);
    EXPECT_LT(Vec2::Distance(Centre(area->stickBase.get()), press), 1);
    EXPECT_LT(Vec2::Distance(Centre(area->stickKnob.get()), press), 1);

    float radius = platform::UILayout::ScreenRect(*area->stickBase).width / 2;
    ASSERT_GT(radius, 20);
    InputRouter::PointerMove(0, press + Vec2{radius / 2, 0});
    Frames(1);
    EXPECT_LT(Vec2::Distance(Centre(area->stickKnob.get()), press + Vec2{radius / 2, 0}), 1);
    ExpectDir({1, 0, 0});
    // Far past the rim, down the screen: the knob stops on the rim, the ball faces it.
    InputRouter::PointerMove(0, press + Vec2{0, -4 * radius});
    Frames(1);
    EXPECT_LT(Vec2::Distance(Centre(area->stickKnob.get()), press + Vec2{0, -radius}), 1);
    ExpectDir({0, 0, -1});

    InputRouter::PointerUp(0, press + Vec2{0, -4 * radius});
    Frames(1);
    EXPECT_GT(area->stick->alpha(), 0) << "it fades, it does not vanish";
    Frames(30);
    EXPECT_EQ(area->stick->alpha(), 0);
    ExpectDir({0, 0, -1});  // the ball keeps driving where it was steered
}

TEST_F(JoystickTest, ATouchOnAButtonShowsNoStick) {
    platform::GameObject* back = platform::GameObject::Find("backBtn");
    ASSERT_TRUE(back);
    Vec2 on = Centre(back->transform());
    InputRouter::PointerDown(0, on);
    Frames(1);
    EXPECT_EQ(area->stick->alpha(), 0);
    EXPECT_FALSE(Stick().isPressed_left);
    InputRouter::PointerUp(0, on);
}

TEST_F(JoystickTest, ASecondFingerNeitherReanchorsNorEndsTheSteering) {
    InputRouter::PointerDown(0, {270, 300});
    InputRouter::PointerMove(0, {370, 300});
    Frames(1);
    ExpectDir({1, 0, 0});

    InputRouter::PointerDown(1, {100, 600});
    InputRouter::PointerMove(1, {100, 500});
    Frames(1);
    EXPECT_LT(Vec2::Distance(Centre(area->stickBase.get()), {270, 300}), 1);
    ExpectDir({1, 0, 0});
    InputRouter::PointerUp(1, {100, 500});
    Frames(1);
    EXPECT_TRUE(Stick().isPressed_left) << "the first finger still holds the stick";
    EXPECT_EQ(area->stick->alpha(), 1);

    // Steering from the first finger's anchor on.
    InputRouter::PointerMove(0, {270, 420});
    Frames(1);
    ExpectDir({0, 0, 1});
    InputRouter::PointerUp(0, {270, 420});
    Frames(1);
    EXPECT_FALSE(Stick().isPressed_left);

    // Once the first finger is up, a new one takes the stick.
    InputRouter::PointerDown(1, {400, 200});
    InputRouter::PointerMove(1, {300, 200});
    Frames(1);
    EXPECT_LT(Vec2::Distance(Centre(area->stickBase.get()), {400, 200}), 1);
    ExpectDir({-1, 0, 0});
    InputRouter::PointerUp(1, {300, 200});
}

}  // namespace
