/*
 * Builds the geometry of images and text without drawing it and checks sizes, areas and colours of
 * the result. A graphic's rectangle is computed from its place on the canvas, then the graphic
 * fills a plain triangle list that the tests can measure. Area is the main yardstick: a gap makes
 * the sum too small and an overlap makes it too large. Text layout is also checked directly on the
 * default font, and the text tests are skipped when there is none.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "platform/render/Font.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

using namespace platform;
using namespace ui_test;

namespace {

// Area covered by a list of triangles (in screen pixels).
float Area(const std::vector<Vertex>& v) {
    float a = 0;
    // The condition i + 2 < size skips an incomplete last triangle and gives 0 for an empty list.
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        Vec3 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
        // Half the cross product of two edges is the triangle's area; the absolute value makes the
        // winding order irrelevant.
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    }
    return a;
}

class GraphicsTest : public testing_support::EngineFixture {
protected:
    std::vector<Vertex> Build(Graphic& g) {
        UIRect frame;
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and can't
        // be used in a function that returns one.
        EXPECT_TRUE(UILayout::Compute(*g.transform(), frame));
        std::vector<Vertex> out;
        g.Populate(out, frame, Color::white());
        return out;
    }
};

TEST_F(GraphicsTest, FilledImagesCoverTheirFillAmount) {
    GameObject* canvas = MakeCanvas();
    auto* image = MakeImage("bar", canvas, {200, 100})->GetComponent<Image>();
    image->type = Image::Type::Filled;
    // Radial fills sweep by angle (a clock hand), so their area is the fill amount at
    // multiples of an eighth of a turn.
    struct Case {
        // A radial eighth is the triangle between the centre, the middle of a side and a corner.
        // In a 200 by 100 image that is 100 · 50 / 2 = 2500, exactly 0.125 of 20000.
        Image::FillMethod method;
        int origin;
        float amount;
    } cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.25f}, {Image::FillMethod::Horizontal, 1, 0.7f},
        {Image::FillMethod::Vertical, 0, 0.5f},    {Image::FillMethod::Radial360, 0, 0.5f},
        {Image::FillMethod::Radial360, 2, 0.125f}, {Image::FillMethod::Radial360, 1, 0.875f},
        {Image::FillMethod::Radial360, 0, 1.0f},   {Image::FillMethod::Radial360, 0, 0.0f}};
    for (auto& c : cases) {
        // Packs the case into one number for the failure message: the hundreds are the method, the
        // tens the origin and the decimals the amount.
        SCOPED_TRACE(static_cast<int>(c.method) * 100 + c.origin * 10 + c.amount);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->set_fillAmount(c.amount);
        EXPECT_NEAR(Area(Build(*image)), 200 * 100 * c.amount, 1.0f);
    }
    // Horizontal from the right keeps the right edge.
    image->fillMethod = Image::FillMethod::Horizontal;
    image->fillOrigin = 1;
    image->set_fillAmount(0.5f);
    float minX = 1e9f;
    for (auto& v : Build(*image))
        minX = std::min(minX, v.position.x);
    // The bar is 200 wide around x = 540, from 440 to 640, so its right half starts at 540.
    EXPECT_NEAR(minX, 540, 0.01f);
}

TEST_F(GraphicsTest, SlicedImagesKeepTheirBordersAndShrinkThemToFit) {
    GameObject* canvas = MakeCanvas();
    Texture2D tex(30, 30);
    auto sprite = Sprite::Create(&tex, {0, 0, 30, 30}, {0.5f, 0.5f}, 100, {10, 10, 10, 10});
    GameObject* g = MakeImage("panel", canvas, {300, 200});
    auto* image = g->GetComponent<Image>();
    image->set_sprite(sprite.get());
    image->type = Image::Type::Sliced;
    auto v = Build(*image);
    // Three columns by three rows of pieces, each made of two triangles with six vertices.
    EXPECT_EQ(v.size(), 9u * 6);
    EXPECT_NEAR(Area(v), 300 * 200, 1.0f);
    // The lower-left corner piece is 10x10 pixels and maps to the sprite's corner.
    EXPECT_NEAR(v[2].position.x - v[0].position.x, 10, 1e-3f);
    EXPECT_NEAR(v[2].uv.x, 10.0f / 30, 1e-4f);
    RT(g)->sizeDelta = {10, 10};  // smaller than both borders together
    v = Build(*image);
    // Borders of 10 + 10 don't fit into a width of 10. If they kept their size, the pieces would
    // overlap or stick out and the area would exceed 100.
    EXPECT_NEAR(Area(v), 100, 0.5f);
    image->fillCenter = false;
    RT(g)->sizeDelta = {300, 200};
    // Without the centre, 300 - 20 by 200 - 20 is missing: 60000 - 50400 = 9600 remains for the
    // frame.
    EXPECT_NEAR(Area(Build(*image)), 300 * 200 - 280 * 180, 1.0f);
}

TEST_F(GraphicsTest, TextWrapsInsideItsBoxAndAlignsByAnchor) {
    Font* font = Font::Default();
    if (!font) GTEST_SKIP() << "no font file";
    Rect box{0, 0, 300, 200};
    auto one = font->Layout("Hello world", 40, 1, box, TextAnchor::MiddleCenter, true);
    EXPECT_EQ(one.lines, 1);
    EXPECT_EQ(one.quads.size(), 10u);  // the space has no glyph
    // Starts the bounds inside out so that the first glyph sets all four.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (auto& q : one.quads) {
        x0 = std::min(x0, q.position.x);
        x1 = std::max(x1, q.position.xMax());
        y0 = std::min(y0, q.position.y);
        y1 = std::max(y1, q.position.yMax());
    }
    EXPECT_NEAR((x0 + x1) / 2, 150, 4);  // centred across
    // The tolerance is wider here because the bounds cover the visible glyphs, whose tall letters
    // and missing descenders don't lie evenly about the line's middle.
    EXPECT_NEAR((y0 + y1) / 2, 100, 8);  // and about centred up and down
    auto wrapped = font->Layout("one two three four five six", 40, 1, {0, 0, 200, 400},
                                TextAnchor::UpperLeft, true);
    EXPECT_GE(wrapped.lines, 3);
    EXPECT_LE(wrapped.width, 200.5f);
    auto unwrapped = font->Layout("one two three four five six", 40, 1, {0, 0, 200, 400},
                                  TextAnchor::UpperLeft, false);
    EXPECT_EQ(unwrapped.lines, 1);
    EXPECT_GT(unwrapped.width, 200);
    // The box is wide enough for all three letters, so the three lines come from the newlines, not
    // from wrapping.
    EXPECT_EQ(font->Layout("a\nb\nc", 20, 1, box, TextAnchor::LowerRight, true).lines, 3);
    EXPECT_TRUE(font->Layout("", 20, 1, box, TextAnchor::UpperLeft, true).quads.empty());
    // Covers one, two and three byte sequences; 0xFF can't occur in UTF-8 and becomes the
    // replacement character U+FFFD.
    EXPECT_EQ(Font::DecodeUtf8("h\xC3\xA9\xE2\x82\xAC\xFF"),
              (std::vector<uint32_t>{'h', 0xE9, 0x20AC, 0xFFFD}));
}

TEST_F(GraphicsTest, TextOutlineDrawsRingedCopiesFirst) {
    if (!Font::Default()) GTEST_SKIP() << "no font file";
    GameObject* canvas = MakeCanvas();
    GameObject* g = GameObject::Create("label", canvas->transform(), true);
    RT(g)->sizeDelta = {400, 100};
    auto* text = g->AddComponent<Text>();
    text->set_text("Go");
    text->fontSize = 50;
    size_t plain = Build(*text).size();
    ASSERT_GT(plain, 0u);
    auto* outline = g->AddComponent<Outline>();
    outline->effectColor = {1, 0, 0, 1};
    auto v = Build(*text);
    // Four outline copies plus the text itself, each with as many vertices as the plain text.
    EXPECT_EQ(v.size(), plain * 5);
    // The list is drawn from front to back of the vector, so the red copies have to come first and
    // the white text last, on top of them.
    EXPECT_EQ(v.front().color.r, 255);
    EXPECT_EQ(v.front().color.g, 0);
    EXPECT_EQ(v.back().color.g, 255);
}

}  // namespace
