/*
 * Feeds key, pointer and gamepad events into InputRouter by name and reads them back through the
 * polled Input class. Routed events become visible to Input once a frame has run, so each check
 * follows a Frame call.
 */
#include <gtest/gtest.h>

#include "platform/app/InputRouter.h"
#include "platform/input/Input.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

class InputRouterTest : public testing_support::EngineFixture {
protected:
    void TearDown() override {
        // Router state is static, so whatever a test left pressed is let go before the engine goes
        // down.
        InputRouter::ReleaseAll();
        EngineFixture::TearDown();
    }
};

TEST_F(InputRouterTest, WindowAndScriptInputReachThePolledInput) {
    InputRouter::KeyDown("W");
    InputRouter::KeyDown("Left");
    InputRouter::PointerDown(InputRouter::kMouse, {10, 20});
    InputRouter::GamepadAxis("LeftX", 0.5f);
    InputRouter::GamepadAxis("LeftY", -0.25f);
    InputRouter::GamepadButton("a", true);
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition().x, 10);
    EXPECT_EQ(Input::gamepadLeftStick(), (Vec2{0.5f, -0.25f}));
    EXPECT_TRUE(Input::GetGamepadButton(0));

    // The stick has to return to zero as well, not just the keys and buttons.
    InputRouter::ReleaseAll();  // focus lost: nothing stays pressed
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::gamepadLeftStick(), (Vec2{0, 0}));
}

}  // namespace
