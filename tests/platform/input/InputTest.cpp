/*
 * Feeds raw keys, buttons, sticks and touches, runs a frame, and checks what the queries then
 * report. Fed events take effect only when a frame runs, so the tests go feed, Frame, query. Edges
 * and movement belong to a single frame, while held keys and fingers last until their release is
 * fed. Virtual axes and the multi-touch switch act at once, with no frame between.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "support/EngineFixture.h"

namespace platform {
namespace {

constexpr float kStep = 0.02f;  // one physics step per frame

class InputTest : public testing_support::EngineFixture {};

TEST_F(InputTest, KeyAndButtonEdgesLastOneFrame) {
    Input::FeedKey(KeyCode::Space, true);
    Input::FeedMouseButton(0, true);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "fed input becomes the next frame's";
    Frame(kStep);
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::anyKeyDown());
    Frame(kStep);
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::FeedKey(KeyCode::Space, false);
    Input::FeedMouseButton(0, false);
    Frame(kStep);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame(kStep);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    // A tap shorter than a frame still shows both edges.
    Input::FeedKey(KeyCode::A, true);
    // Press and release arrive before the same frame, so it must report both edges even though the
    // key already ends up released.
    Input::FeedKey(KeyCode::A, false);
    Frame(kStep);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
}

TEST_F(InputTest, VirtualAxesOverrideTheBuiltInOnes) {
    Input::FeedKey(KeyCode::RightArrow, true);
    // The arrow key gives 1 and the stick 0.5, and their sum of 1.5 is clamped to 1. No vertical
    // key is held, so that axis shows the stick alone.
    Input::FeedGamepadStick({0.5f, -0.25f});
    Frame(kStep);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1) << "key plus stick, clamped";
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -0.25f);

    auto axis = Input::RegisterVirtualAxis("Horizontal");
    EXPECT_EQ(Input::RegisterVirtualAxis("Horizontal"), axis) << "one axis per name";
    axis->Update(-0.3f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.3f);
    // This name was never registered, yet setting it is enough to make it exist, and 42 is not
    // clamped the way the built-in axes are.
    Input::SetVirtualAxis("Vertical1", 42);
    EXPECT_TRUE(Input::VirtualAxisExists("Vertical1"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical1"), 42) << "joystick axes hold raw pixels";
    // The arrow key and stick are still held, so the built-in value of 1 shows again.
    Input::UnRegisterVirtualAxis("Horizontal");
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
    EXPECT_FLOAT_EQ(Input::GetAxis("No such axis"), 0);
}

TEST_F(InputTest, PointerMovementAndTouchPhases) {
    Input::FeedMousePosition({100, 100});
    Frame(kStep);
    // The pointer moves 30 pixels right and 10 down, and the axes report a tenth of that, 3 and
    // -1.
    Input::FeedMousePosition({130, 90});
    Frame(kStep);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1);
    EXPECT_EQ(Input::mousePosition(), (Vec3{130, 90, 0}));
    Frame(kStep);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0) << "movement is per frame";

    Input::FeedTouch(1, TouchPhase::Began, {10, 10});
    Input::FeedTouch(2, TouchPhase::Began, {500, 10});
    Frame(kStep);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Finger 1 moves 20 pixels, which the same tenth turns into 2 on the axis. Finger 2 is fed
    // nothing and so becomes Stationary.
    Input::FeedTouch(1, TouchPhase::Moved, {30, 10});
    Frame(kStep);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{20, 0}));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2) << "a dragging finger moves the pointer axis";
    Input::set_multiTouchEnabled(false);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    Input::set_multiTouchEnabled(true);
    // The ended touch is still listed for one frame and then dropped, and finger 2 moves up to
    // index 0. An index therefore does not identify a finger across frames; fingerId does.
    Input::FeedTouch(1, TouchPhase::Ended, {30, 10});
    Frame(kStep);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame(kStep);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}

}  // namespace
}  // namespace platform
