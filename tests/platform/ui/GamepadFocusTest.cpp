/*
 * Drives the static GamepadFocus through InputRouter, as a real pad would, and checks which button
 * holds the focus and which one is pressed. Buttons are laid out at known offsets from the canvas
 * centre, so each direction has one expected neighbour. The name of the focused object and the
 * names gathered from clicks are the two things observed. Focus is shared by the whole process, so
 * the fixture clears it around each test.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "platform/app/InputRouter.h"
#include "platform/ui/Button.h"
#include "platform/ui/GamepadFocus.h"
#include "support/EngineFixture.h"

using namespace platform;
using namespace ui_test;

namespace {

class GamepadFocusTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GamepadFocus::Reset();
        canvas = MakeCanvas();
        Frame();
    }
    void TearDown() override {
        // Focus is dropped before the base class tears down, while the button it may refer to
        // still belongs to a live scene.
        GamepadFocus::Reset();
        EngineFixture::TearDown();
    }
    GameObject* MakeButton(const char* name, GameObject* parent, Vec2 pos) {
        GameObject* g = MakeImage(name, parent, {200, 100}, pos);
        // Keeps the name pointer, not a copy, so callers have to pass a string that outlives the
        // button; the literals used here do.
        g->AddComponent<Button>()->onClick.AddListener([this, name] { clicks += name; });
        return g;
    }
    // Sends press and release together, then one frame, so one call is one step.
    void Pad(const char* button) {
        InputRouter::GamepadButton(button, true);
        InputRouter::GamepadButton(button, false);
        Frame();
    }
    std::string Focused() {
        GameObject* g = GamepadFocus::focused();
        return g ? g->name() : "";
    }
    GameObject* canvas = nullptr;
    std::string clicks;
};

TEST_F(GamepadFocusTest, TheDpadWalksTheButtonsAndAPressesTheFocusedOne) {
    MakeButton("left", canvas, {-300, 0});
    MakeButton("middle", canvas, {0, 0});
    MakeButton("right", canvas, {300, 0});
    MakeButton("below", canvas, {0, -400});
    Frame();
    Pad("dpright");  // the first move focuses the top left
    EXPECT_EQ(Focused(), "left");
    Pad("dpright");
    EXPECT_EQ(Focused(), "middle");
    Pad("dpdown");
    EXPECT_EQ(Focused(), "below");
    Pad("dpdown");  // nothing further down: the focus stays
    EXPECT_EQ(Focused(), "below");
    Pad("dpup");
    // From "below", up leads to "middle", the button straight above it, and right from there to
    // "right".
    Pad("dpright");
    EXPECT_EQ(Focused(), "right");
    Pad("a");
    EXPECT_EQ(clicks, "right");
    // The frame is seen around the focused button and takes no touches.
    GameObject* frame = GamepadFocus::focused()->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(frame->name(), "GamepadFocus");
    EXPECT_TRUE(frame->activeInHierarchy());
}

TEST_F(GamepadFocusTest, APopupsButtonsAreTheOnlyOnesAndTheStickMovesUnlessItSteers) {
    MakeButton("hall", canvas, {0, 300});
    // As large as the canvas and created after the hall's button, the popup covers it completely.
    GameObject* popup = MakeImage("popup", canvas, {1080, 1920});
    MakeButton("ok", popup, {-200, 0});
    MakeButton("cancel", popup, {200, 0});
    Frame();
    Pad("dpup");
    EXPECT_EQ(Focused(), "ok");  // the hall's button lies beneath the popup
    Pad("dpup");
    EXPECT_EQ(Focused(), "ok");
    // The focus moves at once, without a frame in between.
    InputRouter::GamepadAxis("LeftX", 0.9f);
    EXPECT_EQ(Focused(), "cancel");
    InputRouter::GamepadAxis("LeftX", 0.95f);  // held: one step per push
    InputRouter::GamepadAxis("LeftX", 0);
    GamepadFocus::SetStickSteers(true);
    // With the stick given over to steering, this push would otherwise lead back to "ok"; the A
    // button below still works.
    InputRouter::GamepadAxis("LeftX", -0.9f);
    EXPECT_EQ(Focused(), "cancel");
    InputRouter::GamepadAxis("LeftX", 0);
    Pad("a");
    EXPECT_EQ(clicks, "cancel");
    popup->SetActive(false);
    Frame();
    Pad("dpdown");  // the focused window went: the focus starts again
    EXPECT_EQ(Focused(), "hall");
}

}  // namespace
