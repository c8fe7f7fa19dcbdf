// A requested rendering resolution: what the screen reports, how window pointers map into
// it, and that window resizes and bad sizes leave it alone.
#include <gtest/gtest.h>

#include "platform/core/Screen.h"

using namespace platform;

namespace {

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(540, 960); }
    void TearDown() override {
        Screen::ClearResolution();
        Screen::SetSize(1080, 1920);
    }
};

TEST_F(ScreenTest, ARequestedResolutionStaysThroughResizesAndPointersMapIntoIt) {
    Screen::SetResolution(378, 672, true);
    EXPECT_EQ(Screen::width(), 378);
    EXPECT_EQ(Screen::height(), 672);
    EXPECT_EQ(Screen::drawableWidth(), 540);
    EXPECT_FALSE(Screen::fullScreen());  // the window keeps its mode
    Vec2 centre = Screen::FromDrawable({270, 480});
    EXPECT_FLOAT_EQ(centre.x, 189);
    EXPECT_FLOAT_EQ(centre.y, 336);
    Vec2 corner = Screen::FromDrawable({540, 960});
    EXPECT_FLOAT_EQ(corner.x, 378);
    EXPECT_FLOAT_EQ(corner.y, 672);

    Screen::SetSize(1080, 1080);  // the window is resized: the picture follows it
    EXPECT_EQ(Screen::width(), 378);
    EXPECT_EQ(Screen::height(), 672);
    centre = Screen::FromDrawable({540, 540});
    EXPECT_FLOAT_EQ(centre.x, 189);
    EXPECT_FLOAT_EQ(centre.y, 336);

    Screen::ClearResolution();
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_FLOAT_EQ(Screen::FromDrawable({540, 100}).x, 540);
}

TEST_F(ScreenTest, SizesOfZeroOrLessAreRefused) {
    Screen::SetResolution(400, 700, false);
    const int bad[][2] = {{0, 0}, {0, 700}, {400, 0}, {-1, 700}, {400, -5}};
    for (auto& b : bad) {
        Screen::SetResolution(b[0], b[1], false);
        EXPECT_EQ(Screen::width(), 400) << b[0] << " x " << b[1];
        EXPECT_EQ(Screen::height(), 700) << b[0] << " x " << b[1];
    }
    // Refused with nothing requested before: the drawable's size stays, and so do resizes.
    Screen::ClearResolution();
    Screen::SetResolution(0, 0, false);
    Screen::SetSize(600, 800);
    EXPECT_EQ(Screen::width(), 600);
    EXPECT_EQ(Screen::height(), 800);
}

}  // namespace
