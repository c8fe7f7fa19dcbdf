/*
 * Paints a tall picture from back to front: sky, water, rock, arena top, balls and finally the
 * text. Later layers hide the seams of earlier ones, so moving a call changes the picture.
 * Positions are fixed pixels with y growing upwards, and the arena's parts are placed relative to
 * its centre (ax, ay).
 */
#include "LoadingPicture.h"

#include <algorithm>
#include <cmath>

#include "Canvas2D.h"

using platform::Color;

namespace contentgen {
namespace {
// Portrait, and larger than the reference screen both ways: it fills a 9:16 phone, a taller
// one and a 3:4 tablet.
constexpr int kWidth = 1440, kHeight = 2560;

Color Lerp(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}

}  // namespace

std::unique_ptr<platform::Texture2D> DrawLoadingPicture() {
    auto tex = std::make_unique<platform::Texture2D>(kWidth, kHeight, Color::black());
    Canvas2D c(*tex);
    auto all = [](float, float) { return 1.0f; };
    // Sky.
    c.Fill(
        all,
        [](float, float y) {
            return Lerp({0.75f, 0.9f, 1.0f, 1}, {0.2f, 0.45f, 0.85f, 1}, y / kHeight);
        },
        0, 0, kWidth, kHeight);
    // Water with crossing swells.
    const float sea = 1050;
    // Coverage falls from 1 to 0 at y = 1050, leaving the sky above untouched; the rectangle just
    // spares the rows that would be empty.
    c.Fill([=](float, float y) { return std::clamp(sea - y + 0.5f, 0.0f, 1.0f); },
           [=](float x, float y) {
               float w = std::sin(x * 0.045f + y * 0.25f) + std::sin(x * 0.021f - y * 0.31f);
               Color deep{0.05f, 0.3f, 0.6f, 1}, light{0.3f, 0.65f, 0.9f, 1};
               return Lerp(Lerp(deep, {0.1f, 0.45f, 0.75f, 1}, y / sea), light,
                           w > 1.45f ? 0.7f : 0.0f);
           },
           0, 0, kWidth, static_cast<int>(sea) + 2);
    // The floating arena: its rock side, then the top.
    const float ax = kWidth / 2.0f, ay = 1100, arx = 480, ary = 160;
    // The rounded underside, centred 100 below the top's centre and reaching down to y = 832.
    c.Ellipse(ax, ay - 100, arx * 0.93f, ary * 1.05f, [=](float, float y) {
        return Lerp({0.22f, 0.2f, 0.25f, 1}, {0.45f, 0.4f, 0.42f, 1}, (y - (ay - 280)) / 230);
    });
    c.Fill(
        [=](float x, float y) {
            // A straight wall between the underside and the top, from y = 1000 to 1100. Its edges
            // are hard, and the top drawn next covers the upper one.
            bool between = std::fabs(x - ax) < arx && y > ay - 100 && y < ay;
            float side = 1 - std::pow((x - ax) / arx, 2.0f);
            return between && side > 0 ? 1.0f : 0.0f;
        },
        [=](float, float y) {
            return Lerp({0.35f, 0.32f, 0.36f, 1}, {0.5f, 0.47f, 0.5f, 1}, (y - ay + 100) / 100);
        },
        static_cast<int>(ax - arx), static_cast<int>(ay - 110), static_cast<int>(ax + arx),
        static_cast<int>(ay));
    c.Ellipse(ax, ay, arx, ary, [=](float x, float y) {
        // Tiles in rings around the centre.
        float dx = (x - ax) / arx, dy = (y - ay) / ary;
        float ring = std::sqrt(dx * dx + dy * dy);
        // Six bands from the centre to the rim, even ones dark: ring 0.5 gives band 3, a light
        // one.
        bool dark = static_cast<int>(ring * 6) % 2 == 0;
        return dark ? Color{0.78f, 0.86f, 0.72f, 1} : Color{0.88f, 0.93f, 0.8f, 1};
    });
    // Balls with their shadows, far ones first.
    struct BallDef {
        // The array order is the drawing order. The lowest points are at y = 1091, 1059 and 950,
        // so a ball nearer the viewer covers those behind it; a new one belongs where its lowest
        // point fits.
        float x, y, r;
        Color color;
    } balls[] = {{870, 1165, 74, {0.98f, 0.78f, 0.18f, 1}},
                 {540, 1145, 86, {0.92f, 0.26f, 0.22f, 1}},
                 {730, 1050, 100, {0.25f, 0.75f, 0.4f, 1}}};
    for (auto& b : balls) {
        // Drawn just before its own ball, so it can darken the floor and earlier balls but not the
        // ball that casts it.
        c.Ellipse(b.x + 12, b.y - b.r * 0.75f, b.r * 0.95f, b.r * 0.32f, [](float, float) {
            return Color{0, 0, 0, 0.3f};
        });
        c.Ball(b.x, b.y, b.r, b.color);
    }
    // The title's box spans y = 1440 to 1840, above the highest ball at 1239. The line below spans
    // 648 to 792, under the rock. If there is no default font, Text returns without drawing.
    c.Text("Rondafel", kWidth / 2.0f, 1640, 200, Color::white(), {0.08f, 0.15f, 0.38f, 1}, 10);
    c.Text("Loading...", kWidth / 2.0f, 720, 72, Color::white(), {0.05f, 0.15f, 0.3f, 1}, 5);
    return tex;
}

}  // namespace contentgen
