#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/support/SimEngine.h"

namespace platform {
namespace {

using test::SimEngine;

TEST(InputTest, KeyAndButtonEdgesLastOneFrame) {
    SimEngine sim;
    Input::FeedKey(KeyCode::Space, true);
    Input::FeedMouseButton(0, true);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "fed input becomes the next frame's";
    sim.Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::anyKeyDown());
    sim.Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::FeedKey(KeyCode::Space, false);
    Input::FeedMouseButton(0, false);
    sim.Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    sim.Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    // A tap shorter than a frame still shows both edges.
    Input::FeedKey(KeyCode::A, true);
    Input::FeedKey(KeyCode::A, false);
    sim.Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
}

TEST(InputTest, VirtualAxesOverrideTheBuiltInOnes) {
    SimEngine sim;
    Input::FeedKey(KeyCode::RightArrow, true);
    Input::FeedGamepadStick({0.5f, -0.25f});
    sim.Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1) << "key plus stick, clamped";
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -0.25f);

    auto axis = Input::RegisterVirtualAxis("Horizontal");
    EXPECT_EQ(Input::RegisterVirtualAxis("Horizontal"), axis) << "one axis per name";
    axis->Update(-0.3f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.3f);
    Input::SetVirtualAxis("Vertical1", 42);
    EXPECT_TRUE(Input::VirtualAxisExists("Vertical1"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical1"), 42) << "joystick axes hold raw pixels";
    Input::UnRegisterVirtualAxis("Horizontal");
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
    EXPECT_FLOAT_EQ(Input::GetAxis("No such axis"), 0);
}

TEST(InputTest, PointerMovementAndTouchPhases) {
    SimEngine sim;
    Input::FeedMousePosition({100, 100});
    sim.Frame();
    Input::FeedMousePosition({130, 90});
    sim.Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1);
    EXPECT_EQ(Input::mousePosition(), (Vec3{130, 90, 0}));
    sim.Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0) << "movement is per frame";

    Input::FeedTouch(1, TouchPhase::Began, {10, 10});
    Input::FeedTouch(2, TouchPhase::Began, {500, 10});
    sim.Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::FeedTouch(1, TouchPhase::Moved, {30, 10});
    sim.Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{20, 0}));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2) << "a dragging finger moves the pointer axis";
    Input::set_multiTouchEnabled(false);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    Input::set_multiTouchEnabled(true);
    Input::FeedTouch(1, TouchPhase::Ended, {30, 10});
    sim.Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    sim.Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}

}  // namespace
}  // namespace platform
