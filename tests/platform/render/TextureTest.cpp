/*
 * Exercises Texture2D on the CPU alone: encoding to PNG and JPEG and loading back, refusing bytes
 * that are no picture, resizing with interpolation, and tracking which part has changed since it
 * was last marked as sent. Row 0 is the bottom of the picture, so the round trips also show that
 * rows are not flipped.
 */
#include <gtest/gtest.h>

#include "platform/render/Texture2D.h"

using namespace platform;

namespace {

// Red and alpha vary with x and green with y, so swapped axes, flipped rows or a lost alpha change
// the result. Keep x to 6 and y to 5 at most: x = 7 gives 280, which wraps to 24 in a byte.
std::unique_ptr<Texture2D> Pattern(int w, int h) {
    auto t = std::make_unique<Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel32(x, y,
                          {static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 50), 200,
                           static_cast<uint8_t>(255 - x * 10)});
    return t;
}

TEST(TextureTest, PngRoundTripKeepsEveryPixelAndTheRowOrder) {
    auto t = Pattern(5, 3);
    auto png = t->EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    Texture2D back;
    ASSERT_TRUE(back.LoadImage(png));
    ASSERT_EQ(back.width(), 5);
    ASSERT_EQ(back.height(), 3);
    EXPECT_EQ(back.GetPixels32(), t->GetPixels32());
}

TEST(TextureTest, JpegRoundTripIsClose) {
    Texture2D t(16, 16, {0.8f, 0.2f, 0.1f, 1});
    for (int x = 0; x < 16; ++x)
        t.SetPixel(x, 15, {0, 0, 1, 1});  // the top row is blue
    auto jpg = t.EncodeToJPG(95);
    ASSERT_GT(jpg.size(), 2u);
    // FF D8 is the marker that starts every JPEG stream.
    EXPECT_EQ(jpg[0], 0xFF);
    EXPECT_EQ(jpg[1], 0xD8);
    Texture2D back;
    ASSERT_TRUE(back.LoadImage(jpg));
    Color mid = back.GetPixel(8, 4), top = back.GetPixel(8, 15);
    EXPECT_NEAR(mid.r, 0.8f, 0.06f);
    EXPECT_NEAR(mid.g, 0.2f, 0.06f);
    EXPECT_GT(top.b, 0.7f);
    // JPEG stores no alpha, so a loaded picture has to come out opaque.
    EXPECT_EQ(back.GetPixel(0, 0).a, 1.0f);
}

TEST(TextureTest, BrokenBytesLeaveTheTextureAsItWas) {
    auto t = Pattern(2, 2);
    EXPECT_FALSE(t->LoadImage({1, 2, 3, 4, 5}));
    EXPECT_FALSE(t->LoadImage({}));
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->GetPixels32(), Pattern(2, 2)->GetPixels32());
}

TEST(TextureTest, BilinearResizeInterpolatesBetweenPixels) {
    Texture2D t(2, 1);
    t.SetPixel(0, 0, Color::black());
    t.SetPixel(1, 0, Color::white());
    t.Resize(4, 1);
    ASSERT_EQ(t.width(), 4);
    float v[4];
    for (int x = 0; x < 4; ++x)
        v[x] = t.GetPixel(x, 0).r;
    // Pixel centres map by (x + 0.5) * 2 / 4 - 0.5, giving -0.25, 0.25, 0.75 and 1.25; the outer
    // two clamp to 0 and 1.
    EXPECT_NEAR(v[0], 0.0f, 0.01f);  // edges clamp
    EXPECT_NEAR(v[1], 0.25f, 0.01f);
    EXPECT_NEAR(v[2], 0.75f, 0.01f);
    EXPECT_NEAR(v[3], 1.0f, 0.01f);
    EXPECT_NEAR(t.GetPixelBilinear(0.5f, 0.5f).r, 0.5f, 0.01f);
}

TEST(TextureTest, AppliedRectanglesJoinClippedToThePictureUntilSent) {
    Texture2D t(16, 8);
    // Clears whatever a new texture has pending, so that the region below comes from the two
    // rectangles alone.
    t.MarkSent();
    EXPECT_TRUE(t.changedRegion().empty());
    uint64_t before = t.revision();
    t.Apply(2, 3, 2, 2);
    t.Apply(10, 1, 20, 1);  // runs past the right edge
    EXPECT_GT(t.revision(), before);
    const Texture2D::Region& r = t.changedRegion();
    // The first rectangle spans x 2 to 4 and y 3 to 5, the second x 10 to 30, cut to 16, and y 1
    // to 2. Their union is 2 to 16 by 1 to 5, with x1 and y1 exclusive.
    EXPECT_EQ(r.x0, 2);
    EXPECT_EQ(r.y0, 1);
    EXPECT_EQ(r.x1, 16);
    EXPECT_EQ(r.y1, 5);
    t.MarkSent();
    t.Apply();
    EXPECT_EQ(t.changedRegion().x1 - t.changedRegion().x0, 16);
    EXPECT_EQ(t.changedRegion().y1 - t.changedRegion().y0, 8);
}

}  // namespace
