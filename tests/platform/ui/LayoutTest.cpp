/*
 * Builds small scenes with MakeCanvas and MakeImage, changes anchors, pivots, scale or rotation
 * through RT, and reads the resulting screen rectangles back from UILayout. Nothing is drawn: each
 * expectation is a pixel position worked out by hand from the screen size and the canvas scale.
 * The screen size is shared static state, so the fixture puts 1080x1920 back before the engine is
 * torn down, and tests that name no size count on it.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "platform/ui/UILayout.h"
#include "support/EngineFixture.h"

using namespace platform;
using namespace ui_test;

namespace {

class LayoutTest : public testing_support::EngineFixture {
protected:
    void TearDown() override {
        Screen::SetSize(1080, 1920);
        EngineFixture::TearDown();
    }
};

struct AspectCase {
    const char* name;
    int width, height;
    float match;
    float scale;  // expected scale factor
};

TEST_F(LayoutTest, ScalerAndAnchorsPlaceRectanglesOnEveryPhoneShape) {
    // With match 0 the scale is width / 1080, with 1 it is height / 1920, and 0.5 gives the
    // geometric mean of the two. For 1536x2048 the ratios are 1.422 and 1.067, so the scale is
    // about 1.232.
    const AspectCase cases[] = {
        {"9:16", 1080, 1920, 0.5f, 1.0f},
        {"9:16 small", 540, 960, 0.5f, 0.5f},
        {"9:19.5 width", 1080, 2340, 0, 1.0f},
        {"9:19.5 height", 1080, 2340, 1, 2340.0f / 1920},
        {"3:4 between", 1536, 2048, 0.5f, std::sqrt((1536.0f / 1080) * (2048.0f / 1920))},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::SetSize(c.width, c.height);
        GameObject* canvas = MakeCanvas("Canvas", 0, c.match);
        EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), c.scale, 1e-4f);
        // A 200x100 button pinned 40 units in from the upper-right corner.
        GameObject* btn = MakeImage("btn", canvas, {200, 100}, {-40, -40});
        // With anchor and pivot both in the upper-right corner, the offset of -40 runs from the
        // parent's corner to the button's own. At scale 0.5 on 540 pixels the right edge lands at
        // 540 - 20 = 520.
        RT(btn)->anchorMin = RT(btn)->anchorMax = {1, 1};
        RT(btn)->pivot = {1, 1};
        Rect r = UILayout::ScreenRect(*btn->transform());
        EXPECT_NEAR(r.xMax(), c.width - 40 * c.scale, 0.05f);
        EXPECT_NEAR(r.yMax(), c.height - 40 * c.scale, 0.05f);
        EXPECT_NEAR(r.width, 200 * c.scale, 0.05f);
        EXPECT_NEAR(r.height, 100 * c.scale, 0.05f);
        // A bar stretched across the bottom with 10 units of margin, 80 tall.
        GameObject* bar = MakeImage("bar", canvas, {-20, 80}, {0, 0});
        RT(bar)->anchorMin = {0, 0};
        // The anchors differ only in x, so the size of -20 is added to the parent's width while 80
        // stays a plain height. The middle pivot splits the missing 20 into 10 on each side.
        RT(bar)->anchorMax = {1, 0};
        RT(bar)->pivot = {0.5f, 0};
        Rect b = UILayout::ScreenRect(*bar->transform());
        EXPECT_NEAR(b.x, 10 * c.scale, 0.05f);
        EXPECT_NEAR(b.xMax(), c.width - 10 * c.scale, 0.05f);
        EXPECT_NEAR(b.y, 0, 0.05f);
        EXPECT_NEAR(b.height, 80 * c.scale, 0.05f);
        Destroy(canvas);
        Frame();
    }
}

TEST_F(LayoutTest, NestedRectanglesRotationAndScaleCompose) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeImage("panel", canvas, {400, 400}, {100, 0});
    panel->transform()->set_localScale({2, 2, 1});
    GameObject* child = MakeImage("child", panel, {50, 50}, {0, 0});
    RT(child)->anchorMin = RT(child)->anchorMax = {0, 0};  // the panel's lower-left corner
    Rect r = UILayout::ScreenRect(*child->transform());
    // The panel's centre is at (640, 960). Its half size of 200 is doubled by the scale, so its
    // corner, and the child's centre with it, lies 400 further left and down.
    EXPECT_NEAR(r.center().x, 540 + 100 - 400, 0.05f);
    EXPECT_NEAR(r.center().y, 960 - 400, 0.05f);
    EXPECT_NEAR(r.width, 100, 0.05f);
    panel->transform()->set_localEulerAngles({0, 0, 90});
    r = UILayout::ScreenRect(*child->transform());
    EXPECT_NEAR(r.center().x, 640 + 400, 0.1f);  // turned a quarter round the panel's centre
    EXPECT_NEAR(r.center().y, 960 - 400, 0.1f);
    // Following a point on the screen lands the pivot exactly there.
    ASSERT_TRUE(UILayout::SetScreenPosition(*RT(child), {300, 700}));
    EXPECT_NEAR(UILayout::ScreenPosition(*child->transform()).x, 300, 0.05f);
    EXPECT_NEAR(UILayout::ScreenPosition(*child->transform()).y, 700, 0.05f);
    // The point is 40 above the panel's pivot. Undoing the quarter turn makes that (40, 0), and
    // undoing the scale of 2 makes it (20, 0).
    Vec2 local;
    ASSERT_TRUE(
        UILayout::ScreenPointToLocalPointInRectangle(*panel->transform(), {640, 1000}, local));
    EXPECT_NEAR(local.x, 20, 0.05f);
    EXPECT_NEAR(local.y, 0, 0.05f);
}

TEST_F(LayoutTest, NativeSizeTakesTheSpritesPixelsAndOffsetsMoveEdges) {
    GameObject* canvas = MakeCanvas();
    GameObject* g = MakeImage("pic", canvas, {10, 10});
    Texture2D tex(120, 80);
    auto sprite = Sprite::Create(&tex, {0, 0, 120, 80});
    auto* image = g->GetComponent<Image>();
    image->set_sprite(sprite.get());
    image->SetNativeSize();
    EXPECT_EQ(RT(g)->sizeDelta, (Vec2{120, 80}));
    // The centred picture spans (-60, -40) to (60, 40). Moving the lower-left corner keeps the
    // upper-right one, so the size grows to 160x90.
    RT(g)->set_offsetMin({-100, -50});
    EXPECT_EQ(RT(g)->sizeDelta, (Vec2{160, 90}));
    EXPECT_EQ(RT(g)->offsetMax(), (Vec2{60, 40}));
}

}  // namespace
