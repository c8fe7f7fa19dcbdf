/*
 * Paints the icon from back to front on one opaque texture: sky, water, rock side, arena top,
 * shadow, ball. Each layer covers the rough edges of the one before, so the order of the calls is
 * part of the picture. The last step cuts the corners by scaling alpha, after the layers are
 * blended.
 */
#include "AppIcon.h"

#include <algorithm>
#include <cmath>

#include "Canvas2D.h"

using platform::Color;

namespace contentgen {
namespace {
constexpr int kSize = 256;

// Measures how far the point lies outside the inner square shrunk by r, and compares that with r.
// With size 256 and r 44, the pixel at (0.5, 0.5) has qx = qy = 43.5, a distance of 61.5, and gets
// 0; at (0.5, 128) the distance is 43.5 and it gets 1.
float RoundedSquareCoverage(float x, float y, float size, float r) {
    float qx = std::max(std::fabs(x - size / 2) - (size / 2 - r), 0.0f);
    float qy = std::max(std::fabs(y - size / 2) - (size / 2 - r), 0.0f);
    return std::clamp(0.5f - (std::sqrt(qx * qx + qy * qy) - r), 0.0f, 1.0f);
}
}  // namespace

std::unique_ptr<platform::Texture2D> DrawAppIcon() {
    auto tex = std::make_unique<platform::Texture2D>(kSize, kSize, Color::black());
    Canvas2D c(*tex);
    auto all = [](float, float) { return 1.0f; };
    // Sky above, water below (y grows upwards).
    c.Fill(
        all,
        [](float, float y) {
            return Color::Lerp({0.7f, 0.88f, 1.0f, 1}, {0.22f, 0.5f, 0.9f, 1}, y / kSize);
        },
        0, 0, kSize, kSize);
    const float sea = 118;
    c.Fill([=](float, float y) { return std::clamp(sea - y + 0.5f, 0.0f, 1.0f); },
           [=](float x, float y) {
               // The sum lies between -2 and 2, so light streaks appear just where both waves are
               // near their crest.
               float w = std::sin(x * 0.11f + y * 0.5f) + std::sin(x * 0.05f - y * 0.6f);
               Color deep{0.04f, 0.28f, 0.58f, 1}, light{0.35f, 0.68f, 0.92f, 1};
               return Color::Lerp(Color::Lerp(deep, {0.1f, 0.45f, 0.75f, 1}, y / sea), light,
                                  w > 1.5f ? 0.7f : 0.0f);
           },
           0, 0, kSize, static_cast<int>(sea) + 2);
    // The arena: rock side, then its ringed top.
    const float ax = kSize / 2.0f, ay = 96, arx = 112, ary = 34;
    c.Fill(
        [=](float x, float y) {
            // side is 1 in the middle and 0 at the rim, so the lower edge bulges from y = 72 at
            // the rim to 41.4 in the middle. The flat cut at ay is hidden by the top, drawn next.
            float side = 1 - std::pow((x - ax) / arx, 2.0f);
            float bottom = ay - 24 - 0.9f * ary * std::sqrt(std::max(side, 0.0f));
            return side > 0 && y < ay && y > bottom ? 1.0f : 0.0f;
        },
        [=](float, float y) {
            return Color::Lerp({0.25f, 0.22f, 0.27f, 1}, {0.5f, 0.46f, 0.5f, 1},
                               (y - (ay - 60)) / 60);
        },
        static_cast<int>(ax - arx), static_cast<int>(ay - 24 - ary), static_cast<int>(ax + arx),
        static_cast<int>(ay));
    c.Ellipse(ax, ay, arx, ary, [=](float x, float y) {
        float dx = (x - ax) / arx, dy = (y - ay) / ary;
        // Splits the radius into four bands by number: 0 and 2 are dark, 1 and 3 light.
        bool dark = static_cast<int>(std::sqrt(dx * dx + dy * dy) * 4) % 2 == 0;
        return dark ? Color{0.78f, 0.86f, 0.72f, 1} : Color{0.9f, 0.94f, 0.82f, 1};
    });
    // The ball with its shadow: big enough to read at 32 pixels.
    const float bx = 128, by = 142, br = 70;
    c.Ellipse(bx + 10, ay - 2, br * 0.9f, br * 0.24f, [](float, float) {
        return Color{0, 0, 0, 0.32f};
    });
    c.Ball(bx, by, br, {0.92f, 0.24f, 0.2f, 1});
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            Color p = tex->GetPixel(x, y);
            p.a *= RoundedSquareCoverage(x + 0.5f, y + 0.5f, kSize, 44);
            tex->SetPixel(x, y, p);
        }
    return tex;
}

}  // namespace contentgen
