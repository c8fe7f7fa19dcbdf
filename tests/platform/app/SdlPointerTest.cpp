// Window pointers through the SDL backend land in the rendering resolution, whatever size
// the window has.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/app/AppOptions.h"
#include "platform/app/InputRouter.h"
#include "platform/app/SdlBackend.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

class SdlPointerTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // SDL reads this variable when its video subsystem starts, so it has to be set before
        // Init.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        AppOptions o;
        o.windowWidth = 96;
        o.windowHeight = 160;
        std::string error;
        // A skip leaves open_ false, and gtest still calls TearDown, so Shutdown there hangs on
        // the flag.
        if (!backend_.Init(o, error)) GTEST_SKIP() << "no window: " << error;
        open_ = true;
    }
    void TearDown() override {
        InputRouter::ReleaseAll();
        if (open_) backend_.Shutdown();
        // Screen's settings are static and would carry over into the next test.
        Screen::ClearResolution();
        Screen::SetSize(1080, 1920);
        EngineFixture::TearDown();
    }
    // SDL_PushEvent copies the event into SDL's queue; the backend then drains it, and one engine
    // frame runs before the test reads Input.
    void Push(SDL_Event e) {
        SDL_PushEvent(&e);
        backend_.PumpEvents();
        Frame();
    }
    SdlBackend backend_;
    bool open_ = false;
};

TEST_F(SdlPointerTest, MouseAndTouchLandInTheRequestedResolution) {
    Screen::SetResolution(48, 80, true);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 48;  // the window's centre, from its upper left
    down.button.y = 80;
    Push(down);
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 24);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 40);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    // With a 96 by 160 window and a 48 by 80 resolution, x halves to 48. SDL counts y down from
    // the top and Input counts it up from the bottom, so 0 becomes 80.
    move.motion.x = 96;
    move.motion.y = 0;  // the upper right corner
    Push(move);
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 48);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 80);

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    // Finger positions are fractions of the window: 0.25 * 48 = 12 across, (1 - 0.25) * 80 = 60
    // up.
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.25f;
    Push(finger);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 12);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 60);
}

}  // namespace
