/*
 * Paints the match screens' pictures and saves each as a PNG, some with a small JSON file beside
 * it that holds a border width. Each picture takes the same path: Blank makes a transparent
 * texture, a Canvas2D paints layers on it, and Writer::Save stores it. A Fill layer is a pair of
 * functions of the pixel position, one giving coverage from 0 to 1 and one giving the colour;
 * later layers cover earlier ones, so outlines come first. y grows upwards throughout. A failed
 * write doesn't stop the run: the shared Writer remembers it, and WriteUISprites returns that
 * memory at the end.
 */
#include "UISprites.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "Canvas2D.h"

using platform::Color;

namespace contentgen {
namespace {

const Color kInk{0.12f, 0.16f, 0.36f, 1};  // outlines of every picture and text

// Coverage of the pixel at (x, y) by a rounded rectangle, taken from the signed distance d to its
// edge: 1 inside, 0 outside, and a ramp one pixel wide between them that smooths the edge. A point
// exactly on the edge has d = 0 and gets 0.5.
float RoundRect(float x, float y, float x0, float y0, float x1, float y1, float r) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // Distance beyond the inner rectangle that remains when r is taken off every side; it is 0
    // inside that core. r must not exceed half the shorter side, or the core turns negative and
    // the shape shrinks.
    float qx = std::max(std::fabs(x - cx) - ((x1 - x0) / 2 - r), 0.0f);
    float qy = std::max(std::fabs(y - cy) - ((y1 - y0) / 2 - r), 0.0f);
    float d = std::sqrt(qx * qx + qy * qy) - r;
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

Color Shade(Color c, float k) {
    return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f),
            std::clamp(c.b * k, 0.0f, 1.0f), c.a};
}

// Saves pictures into one folder, which must already exist, and gathers the outcome of all saves
// in ok.
class Writer {
public:
    explicit Writer(std::filesystem::path dir) : dir_(std::move(dir)) {}
    // Only ever goes from true to false, so one failed save marks the whole run as failed even if
    // later ones succeed.
    bool ok = true;
    // The name comes without an extension, because both file names are built from it. With the
    // default border of -1 no JSON is written; 0 or more writes the same width for all four sides.
    void Save(const platform::Texture2D& t, const std::string& name, int border = -1) {
        std::string file = (dir_ / (name + ".png")).string();
        if (!t.WritePNG(file)) {
            std::fprintf(stderr, "rondafel-contentgen: cannot write %s\n", file.c_str());
            ok = false;
        }
        if (border >= 0) {
            std::ofstream meta(dir_ / (name + ".sprite.json"));
            meta << "{\"border\": [" << border << ", " << border << ", " << border << ", " << border
                 << "]}\n";
            if (!meta) ok = false;
        }
    }

private:
    std::filesystem::path dir_;
};

// Starts fully transparent, so whatever the layers leave uncovered, such as the corners around a
// rounded shape, stays see-through in the PNG.
std::unique_ptr<platform::Texture2D> Blank(int w, int h) {
    return std::make_unique<platform::Texture2D>(w, h, Color::clear());
}

// A glossy pill: dark rim, body with a vertical gradient, a light band on top.
void Pill(Canvas2D& c, int w, int h, float r, Color body) {
    // The layers shrink from the full size, and what stays visible of each forms the rim: 6 pixels
    // of ink at the sides and top, 12 at the bottom. The radius shrinks by the same 6, so r must
    // be larger than 6.
    c.Fill([=](float x, float y) { return RoundRect(x, y, 0, 0, w, h, r); },
           [](float, float) { return kInk; }, 0, 0, w, h);
    c.Fill([=](float x, float y) { return RoundRect(x, y, 6, 12, w - 6, h - 6, r - 6); },
           [=](float, float) { return Shade(body, 0.72f); }, 0, 0, w, h);
    // Starts at y = 20 while the darker layer starts at 12, which leaves a shaded strip 8 pixels
    // high along the bottom, like the pill's thickness.
    c.Fill([=](float x, float y) { return RoundRect(x, y, 6, 20, w - 6, h - 6, r - 6); },
           [=](float, float y) { return Color::Lerp(body, Shade(body, 1.18f), y / h); }, 0, 0, w,
           h);
    // The band's radius is half its own height, so its ends are round. For h = 128 it runs from y
    // = 79.36 to 114, 34.64 high, with radius 17.32. It needs h above about 37 to have any height.
    c.Fill(
        [=](float x, float y) {
            return RoundRect(x, y, 22, h * 0.62f, w - 22, h - 14, (h * 0.38f - 14) / 2);
        },
        [](float, float) {
            return Color{1, 1, 1, 0.35f};
        },
        0, 0, w, h);
}

// The ring widths are fixed at 5 and 12 pixels while the shine and the sign scale with r, so r
// must stay well above 12.
void Coin(Canvas2D& c, float cx, float cy, float r) {
    c.Ellipse(cx, cy, r, r, [](float, float) { return kInk; });
    c.Ellipse(cx, cy, r - 5, r - 5, [](float, float) { return Color{0.93f, 0.6f, 0.08f, 1}; });
    // Raised by 2, so more of the dark gold shows below than above: with r = 60 the ring is 9
    // pixels wide at the bottom and 5 at the top.
    c.Ellipse(cx, cy + 2, r - 12, r - 12, [](float, float) { return Color{1.0f, 0.83f, 0.2f, 1}; });
    c.Ellipse(cx - r * 0.3f, cy + r * 0.3f, r * 0.22f, r * 0.14f, [](float, float) {
        return Color{1, 1, 1, 0.6f};
    });
    c.Text("$", cx, cy - r * 0.36f, r * 1.1f, {0.85f, 0.5f, 0.05f, 1}, {1, 0.95f, 0.6f, 1}, 2);
}

// Draws in fixed coordinates for a 256 by 256 canvas, mirrored around x = 128.
void Trophy(Canvas2D& c, Color metal) {
    // Called twice: first in ink with every part grown by 6 pixels, then in metal at its true
    // size. The difference is the outline, so the order of the two calls matters.
    auto body = [&](Color col, float grow) {
        // Cup, stem and base as one silhouette.
        c.Fill(
            [=](float x, float y) {
                // Widens upwards: half the width is 30 at y = 110 and about 79 at y = 226.
                float cup = (y > 110 - grow && y < 226 + grow &&
                             std::fabs(x - 128) < 30 + (y - 110) * 0.42f + grow)
                                ? 1.0f
                                : 0.0f;
                // Reaches slightly into both the base, which ends at 62, and the cup, which starts
                // at 110, so no gap opens between the parts.
                float stem =
                    (y > 60 - grow && y < 112 && std::fabs(x - 128) < 14 + grow) ? 1.0f : 0.0f;
                float base = RoundRect(x, y, 70 - grow, 24 - grow, 186 + grow, 62 + grow, 10);
                // One ring of radius 26 and thickness 14, centred 78 pixels from the axis; fabs
                // mirrors it to the other side. The grown outline reaches 117 pixels from the
                // axis, still inside the 128 available.
                float handle =
                    std::fabs(std::hypot(std::fabs(x - 128) - 78, y - 180) - 26) < 7 + grow ? 1.0f
                                                                                            : 0.0f;
                // Taking the maximum joins the parts into one shape, so overlaps show no seams.
                return std::max({cup, stem, base, handle});
            },
            [=](float x, float) {
                return Color::Lerp(Shade(col, 1.2f), Shade(col, 0.8f), x / 256);
            },
            0, 0, 256, 256);
    };
    body(kInk, 6);
    body(metal, 0);
    c.Ellipse(104, 190, 10, 26, [](float, float) { return Color{1, 1, 1, 0.45f}; });
}

// The radius is half the height, which gives semicircular ends. Inset and radius both change by 6,
// so the rim has the same width all round: at h = 150 the radii are 75 and 69.
void Badge(Canvas2D& c, int w, int h, Color fill) {
    c.Fill([=](float x, float y) { return RoundRect(x, y, 0, 0, w, h, h / 2.0f); },
           [](float, float) { return kInk; }, 0, 0, w, h);
    c.Fill(
        [=](float x, float y) { return RoundRect(x, y, 6, 6, w - 6, h - 6, h / 2.0f - 6); },
        [=](float, float y) { return Color::Lerp(Shade(fill, 0.85f), Shade(fill, 1.2f), y / h); },
        0, 0, w, h);
}

// A calendar day's card: navy rim, a vertical gradient, a light band on the upper third.
void DayButton(Writer& out, const std::string& name, Color top, Color bottom) {
    auto t = Blank(150, 160);
    Canvas2D c(*t);
    c.Fill([](float x, float y) { return RoundRect(x, y, 0, 0, 150, 160, 28); },
           [](float, float) { return kInk; }, 0, 0, 150, 160);
    c.Fill([](float x, float y) { return RoundRect(x, y, 6, 6, 144, 154, 22); },
           [=](float, float y) { return Color::Lerp(bottom, top, y / 160); }, 0, 0, 150, 160);
    c.Fill([](float x, float y) { return RoundRect(x, y, 16, 108, 134, 146, 16); },
           [](float, float) {
               return Color{1, 1, 1, 0.3f};
           },
           0, 0, 150, 160);
    // The border of 40 is wider than the corner radius of 28, so the rounded corners lie wholly
    // within it. The other bordered pictures keep the same rule.
    out.Save(*t, name, 40);
}

}  // namespace

bool WriteUISprites(const std::filesystem::path& outDir) {
    std::filesystem::path dir = outDir / "Games/Rondafel/Sprites/UI";
    std::error_code ec;
    // Makes missing parent folders too, and a folder that already exists is no error, so the tool
    // can run again over its earlier output.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "rondafel-contentgen: cannot create %s\n", dir.c_str());
        return false;
    }
    Writer out(dir);

    const struct {
        const char* name;
        Color body;
    } buttons[] = {{"btn_green", {0.3f, 0.82f, 0.25f, 1}},
                   {"btn_orange", {1.0f, 0.6f, 0.12f, 1}},
                   {"btn_blue", {0.2f, 0.6f, 1.0f, 1}},
                   {"btn_purple", {0.62f, 0.4f, 0.95f, 1}},
                   {"btn_red", {0.95f, 0.3f, 0.3f, 1}}};
    for (const auto& b : buttons) {
        auto t = Blank(192, 128);
        Canvas2D c(*t);
        Pill(c, 192, 128, 46, b.body);
        // The border of 56 holds the corners of radius 46 and, at the top, the whole light band:
        // the border begins at y = 72 and the band at 79.36.
        out.Save(*t, b.name, 56);
    }
    {  // Panel: a cream card with a navy rim, a soft shadow below and a warm inner edge.
        auto t = Blank(192, 192);
        Canvas2D c(*t);
        // The factor 0.35 makes the shadow faint by lowering its coverage. The card drawn next is
        // shifted 4 pixels left and up by 8 at its lower edge, so the shadow shows only to the
        // right and below.
        c.Fill([](float x, float y) { return RoundRect(x, y, 4, 0, 192, 186, 52) * 0.35f; },
               [](float, float) {
                   return Color{0.05f, 0.08f, 0.2f, 1};
               },
               0, 0, 192, 192);
        c.Fill([](float x, float y) { return RoundRect(x, y, 0, 8, 188, 192, 52); },
               [](float, float) { return kInk; }, 0, 0, 192, 192);
        c.Fill([](float x, float y) { return RoundRect(x, y, 7, 15, 181, 185, 46); },
               [](float, float) {
                   return Color{1.0f, 0.91f, 0.74f, 1};
               },
               0, 0, 192, 192);
        c.Fill([](float x, float y) { return RoundRect(x, y, 14, 22, 174, 178, 40); },
               [](float, float y) {
                   return Color::Lerp({1.0f, 0.94f, 0.82f, 1}, {1.0f, 0.965f, 0.862f, 1}, y / 192);
               },
               0, 0, 192, 192);
        // The card's lower corners end at y = 8 + 52 = 60, the furthest any corner reaches
        // inwards, so the border must not fall below that.
        out.Save(*t, "panel", 64);
    }
    {  // A white rounded shape for tinting: pills (colour set by the image), wells.
        auto t = Blank(128, 128);
        Canvas2D c(*t);
        c.Fill([](float x, float y) { return RoundRect(x, y, 0, 0, 128, 128, 44); },
               [](float, float) { return Color::white(); }, 0, 0, 128, 128);
        out.Save(*t, "pill", 56);
    }
    {  // A card inside a panel: white body, navy rim (tinted by the image's colour).
        auto t = Blank(128, 128);
        Canvas2D c(*t);
        c.Fill([](float x, float y) { return RoundRect(x, y, 0, 0, 128, 128, 36); },
               [](float, float) { return kInk; }, 0, 0, 128, 128);
        c.Fill([](float x, float y) { return RoundRect(x, y, 6, 6, 122, 122, 30); },
               [](float, float y) {
                   return Color::Lerp({0.93f, 0.93f, 0.93f, 1}, Color::white(), y / 128);
               },
               0, 0, 128, 128);
        out.Save(*t, "card", 48);
    }
    // Switches show their state twice: the knob's side and the colour, plus the word.
    for (int on = 0; on < 2; ++on) {
        auto t = Blank(240, 120);
        Canvas2D c(*t);
        Color body = on ? Color{0.333f, 0.91f, 0.278f, 1} : Color{0.55f, 0.61f, 0.72f, 1};
        c.Fill([](float x, float y) { return RoundRect(x, y, 0, 0, 240, 120, 60); },
               [](float, float) { return kInk; }, 0, 0, 240, 120);
        c.Fill([](float x, float y) { return RoundRect(x, y, 7, 7, 233, 113, 53); },
               [=](float, float y) { return Color::Lerp(Shade(body, 0.8f), body, y / 120); }, 0, 0,
               240, 120);
        // The track's end caps are centred at x = 60 and 180, so the knob sits concentric in
        // either one. The word takes the free side, which is why its x changes along with kx.
        float kx = on ? 180 : 60;
        c.Ellipse(kx, 60, 46, 46, [](float, float) { return kInk; });
        c.Ellipse(kx, 60, 40, 40, [](float, float y) {
            return Color::Lerp({0.86f, 0.88f, 0.92f, 1}, Color::white(), y / 120);
        });
        c.Text(on ? "ON" : "OFF", on ? 82 : 160, 44, 44, Color::white(), kInk, 3);
        out.Save(*t, on ? "switch_on" : "switch_off");
    }
    {  // The settings gear on a round button.
        auto t = Blank(96, 96);
        Canvas2D c(*t);
        c.Fill(
            [](float x, float y) {
                float dx = x - 48, dy = y - 48, r = std::hypot(dx, dy), a = std::atan2(dy, dx);
                // The cosine completes eight periods per turn, giving eight teeth: at 0 degrees it
                // is 1 and the radius is 40, at 22.5 degrees it is -1 and the radius drops to 31.
                // Only the white gear is drawn here, with a hole of radius 13, and no button under
                // it.
                float rim = std::cos(a * 8) > 0.2f ? 40.0f : 31.0f;
                return r < rim && r > 13 ? 1.0f : 0.0f;
            },
            [](float, float) { return Color::white(); }, 0, 0, 96, 96);
        out.Save(*t, "gear");
    }
    {  // Ribbon header for panels.
        auto t = Blank(192, 128);
        Canvas2D c(*t);
        Pill(c, 192, 128, 40, {1.0f, 0.42f, 0.55f, 1});
        out.Save(*t, "ribbon", 56);
    }
    {  // Dark translucent bar behind HUD texts.
        auto t = Blank(128, 128);
        Canvas2D c(*t);
        c.Fill([](float x, float y) { return RoundRect(x, y, 0, 0, 128, 128, 40); },
               [](float, float) {
                   return Color{0.08f, 0.12f, 0.3f, 0.55f};
               },
               0, 0, 128, 128);
        out.Save(*t, "bar", 48);
    }
    // Round icon button, and the same shape at 45 % saturation when it cannot be used.
    for (int locked = 0; locked < 2; ++locked) {
        auto t = Blank(160, 160);
        Canvas2D c(*t);
        // Mixes 45 % of the colour with its own grey, whose weights add up to 1, so brightness is
        // kept. For {0.95, 0.5, 0.1} the grey is 0.591 and the locked colour is about {0.75, 0.55,
        // 0.37}. The rim and the shine don't pass through it.
        auto tone = [locked](Color col) {
            if (!locked) return col;
            float grey = 0.3f * col.r + 0.59f * col.g + 0.11f * col.b;
            return Color::Lerp({grey, grey, grey, col.a}, col, 0.45f);
        };
        c.Ellipse(80, 80, 80, 80, [](float, float) { return kInk; });
        c.Ellipse(80, 77, 72, 72, [=](float, float) { return tone({0.95f, 0.5f, 0.1f, 1}); });
        // Sits 7 pixels higher than the darker disc below it, which leaves a dark crescent along
        // the bottom edge.
        c.Ellipse(80, 84, 70, 70, [=](float, float y) {
            return tone(Color::Lerp({1.0f, 0.62f, 0.15f, 1}, {1.0f, 0.78f, 0.3f, 1}, y / 160));
        });
        c.Ellipse(80, 124, 40, 18, [](float, float) { return Color{1, 1, 1, 0.35f}; });
        out.Save(*t, locked ? "round_locked" : "round");
    }
    {  // The back arrow drawn on a round button.
        auto t = Blank(96, 96);
        Canvas2D c(*t);
        c.Fill(
            [](float x, float y) {
                // A triangle with its tip at x = 14, widening to the right. The shaft starts at
                // 44, before the head ends at 50, so the two join.
                bool head = x > 14 && x < 50 && std::fabs(y - 48) < (x - 14) * 0.95f;
                bool shaft = x >= 44 && x < 84 && std::fabs(y - 48) < 11;
                return head || shaft ? 1.0f : 0.0f;
            },
            [](float, float) { return Color::white(); }, 0, 0, 96, 96);
        out.Save(*t, "arrow_back");
    }
    {
        auto t = Blank(128, 128);
        Canvas2D c(*t);
        Coin(c, 64, 64, 60);
        out.Save(*t, "coin");
    }
    {  // The red "something new" mark.
        auto t = Blank(64, 64);
        Canvas2D c(*t);
        c.Ellipse(32, 32, 30, 30, [](float, float) { return Color::white(); });
        c.Ellipse(32, 32, 24, 24, [](float, float) { return Color{0.95f, 0.2f, 0.25f, 1}; });
        c.Text("!", 32, 18, 36, Color::white(), {0.6f, 0.05f, 0.1f, 1}, 1);
        out.Save(*t, "mark");
    }
    // The order sets the place: the first metal becomes trophy_1 and carries the number 1. The
    // loop's count of 3 must match this list.
    const Color metals[] = {
        {1.0f, 0.8f, 0.15f, 1}, {0.78f, 0.82f, 0.9f, 1}, {0.85f, 0.5f, 0.25f, 1}};
    for (int i = 0; i < 3; ++i) {
        auto t = Blank(256, 256);
        Canvas2D c(*t);
        Trophy(c, metals[i]);
        c.Text(std::to_string(i + 1), 128, 150, 64, Color::white(), kInk, 4);
        out.Save(*t, "trophy_" + std::to_string(i + 1));
    }
    {  // The winner's aura: soft rays.
        auto t = Blank(256, 256);
        Canvas2D c(*t);
        c.Fill(
            [](float x, float y) {
                float dx = x - 128, dy = y - 128, r = std::hypot(dx, dy);
                float a = std::atan2(dy, dx);
                // Twelve rays, one every 30 degrees, with hard sides. Only the length fades:
                // coverage is 0.5 at r = 63 and reaches 0 at 126, before the picture's edge.
                float ray = std::cos(a * 12) > 0.3f ? 1.0f : 0.0f;
                return r < 126 ? ray * (1 - r / 126) : 0.0f;
            },
            [](float, float) {
                return Color{1, 0.95f, 0.55f, 0.9f};
            },
            0, 0, 256, 256);
        out.Save(*t, "aura");
    }
    // All digits share one canvas size, so a number put together from them keeps an even height
    // and spacing.
    for (int d = 0; d <= 9; ++d) {
        auto t = Blank(96, 128);
        Canvas2D c(*t);
        c.Text(std::to_string(d), 48, 40, 104, {1.0f, 0.85f, 0.2f, 1}, kInk, 7);
        out.Save(*t, "num_" + std::to_string(d));
    }
    {  // "No." before a place number.
        auto t = Blank(128, 96);
        Canvas2D c(*t);
        c.Text("No.", 64, 34, 60, Color::white(), kInk, 5);
        out.Save(*t, "no");
    }
    for (int k = 1; k <= 10; ++k) {
        auto t = Blank(400, 150);
        Canvas2D c(*t);
        // Runs from 0 at one kill to 1 at ten, moving the badge from orange to red. The cast comes
        // before the division; in whole numbers every step below ten would give 0.
        float heat = static_cast<float>(k - 1) / 9;
        Badge(c, 400, 150, Color::Lerp({1.0f, 0.62f, 0.1f, 1}, {0.9f, 0.15f, 0.3f, 1}, heat));
        std::string label = std::to_string(k) + (k == 1 ? " KILL" : " KILLS");
        c.Text(label, 200, 50, 72, Color::white(), kInk, 6);
        out.Save(*t, "kill_" + std::to_string(k));
    }
    {  // Boost icons on a round tile each.
        // The position in this table picks the drawing in the branches below, so a reordered or
        // longer list needs the branches and the loop's count changed with it.
        const struct {
            const char* name;
            Color tile;
        } boosts[] = {{"boost_gold", {1.0f, 0.78f, 0.2f, 1}},
                      {"boost_force", {0.95f, 0.32f, 0.3f, 1}},
                      {"boost_speed", {0.25f, 0.75f, 1.0f, 1}},
                      {"boost_stability", {0.4f, 0.8f, 0.35f, 1}}};
        for (int i = 0; i < 4; ++i) {
            auto t = Blank(160, 160);
            Canvas2D c(*t);
            Color tile = boosts[i].tile;
            c.Ellipse(80, 80, 78, 78, [](float, float) { return kInk; });
            c.Ellipse(80, 80, 71, 71, [=](float, float y) {
                return Color::Lerp(Shade(tile, 0.8f), Shade(tile, 1.2f), y / 160);
            });
            auto white = [](float, float) { return Color::white(); };
            if (i == 0) {
                Coin(c, 80, 80, 46);
            } else if (i == 1) {  // force: a fist-like block with knuckles
                c.Fill([](float x, float y) { return RoundRect(x, y, 44, 40, 116, 104, 16); },
                       white, 0, 0, 160, 160);
                // The centres are 18 apart and each knuckle is 20 wide, so neighbours overlap by
                // 2, and their lower parts sink into the block.
                for (int n = 0; n < 4; ++n)
                    c.Ellipse(53 + n * 18, 110, 10, 12, white);
            } else if (i == 2) {  // speed: a lightning bolt
                c.Fill(
                    [](float x, float y) {
                        // Two slanted pieces make the bolt. Both cover y from 80 to 86, which
                        // joins them; the lower one narrows from 36 pixels wide to about 16 at its
                        // tip.
                        bool top = y > 80 && y < 130 && x > 62 + (y - 80) * 0.3f &&
                                   x < 96 + (y - 80) * 0.3f;
                        bool bottom = y > 30 && y <= 86 && x > 64 - (86 - y) * 0.1f &&
                                      x < 100 - (86 - y) * 0.45f;
                        return top || bottom ? 1.0f : 0.0f;
                    },
                    [](float, float) {
                        return Color{1, 0.95f, 0.4f, 1};
                    },
                    0, 0, 160, 160);
            } else {  // stability: a shield
                c.Fill(
                    [](float x, float y) {
                        // Straight sides above y = 80, then a taper to a point at y = 30: half the
                        // width is 20 at y = 55. Both formulas give 40 at y = 80, so the outline
                        // has no step.
                        float halfw = y > 80 ? 40.0f : 40.0f * (y - 30) / 50;
                        return y > 30 && y < 122 && std::fabs(x - 80) < halfw ? 1.0f : 0.0f;
                    },
                    white, 0, 0, 160, 160);
            }
            out.Save(*t, boosts[i].name);
        }
    }
    {  // the gift box on its round button
        auto t = Blank(160, 160);
        Canvas2D c(*t);
        Color box{0.95f, 0.3f, 0.45f, 1};
        Color ribbon{1.0f, 0.85f, 0.2f, 1};
        c.Fill([](float x, float y) { return RoundRect(x, y, 20, 14, 140, 100, 10); },
               [](float, float) { return kInk; }, 0, 0, 160, 160);
        c.Fill([](float x, float y) { return RoundRect(x, y, 27, 20, 133, 94, 6); },
               [=](float, float) { return box; }, 0, 0, 160, 160);
        // The lid is wider than the box and overlaps it from y = 92 to 100, so it has to be drawn
        // after the box to hide the box's top edge.
        c.Fill([](float x, float y) { return RoundRect(x, y, 12, 92, 148, 126, 10); },
               [](float, float) { return kInk; }, 0, 0, 160, 160);
        c.Fill([](float x, float y) { return RoundRect(x, y, 18, 98, 142, 120, 6); },
               [=](float, float) { return Shade(box, 1.15f); }, 0, 0, 160, 160);
        // Stops at y = 20 and 120, the inner edges of box and lid, so the ribbon doesn't cross the
        // outer rims.
        c.Fill([](float x,
                  float y) { return std::fabs(x - 80) < 12 && y > 20 && y < 120 ? 1.0f : 0.0f; },
               [=](float, float) { return ribbon; }, 0, 0, 160, 160);
        c.Ellipse(60, 134, 20, 12, [=](float, float) { return ribbon; });
        c.Ellipse(100, 134, 20, 12, [=](float, float) { return ribbon; });
        out.Save(*t, "giftbox");
    }
    {  // The hall's sky with soft clouds.
        auto t = Blank(270, 480);
        Canvas2D c(*t);
        c.Fill([](float, float) { return 1.0f; },
               [](float, float y) {
                   return Color::Lerp({0.55f, 0.86f, 1.0f, 1}, {0.25f, 0.55f, 0.98f, 1}, y / 480);
               },
               0, 0, 270, 480);
        // Each entry is the centre x, centre y and vertical radius; the horizontal radius is 1.6
        // times larger. Some clouds run past the picture: the first one spans x from -7.6 to
        // 107.6.
        const float clouds[][3] = {{50, 400, 36},  {90, 410, 30}, {200, 330, 30},
                                   {235, 340, 24}, {40, 150, 26}, {80, 145, 20}};
        for (const auto& k : clouds)
            c.Ellipse(k[0], k[1], k[2] * 1.6f, k[2], [](float, float) {
                return Color{1, 1, 1, 0.55f};
            });
        out.Save(*t, "sky");
    }
    {  // The boost window's dimming backdrop.
        auto t = Blank(8, 8);
        Canvas2D c(*t);
        // Opaque white all over, so the dimming colour and its strength have to come from whatever
        // draws this picture.
        c.Fill([](float, float) { return 1.0f; }, [](float, float) { return Color::white(); }, 0, 0,
               8, 8);
        out.Save(*t, "white");
    }
    DayButton(out, "sign_today", {1, 0.85f, 0.2f, 1}, {1.0f, 0.6f, 0.15f, 1});
    DayButton(out, "sign_old", {1, 0.98f, 0.93f, 1}, {0.93f, 0.86f, 0.72f, 1});
    {  // The joystick's base: a see-through disc with a navy rim, the match showing through.
        auto t = Blank(256, 256);
        Canvas2D c(*t);
        c.Ellipse(128, 128, 126, 126, [](float, float) {
            return Color{0.12f, 0.16f, 0.35f, 0.75f};
        });
        // The inner discs are laid over the navy one and are translucent themselves, so the navy
        // tints them; only its outer 10 pixels show alone as the rim.
        c.Ellipse(128, 128, 116, 116, [](float, float) { return Color{1, 1, 1, 0.35f}; });
        c.Ellipse(128, 128, 60, 60, [](float, float) { return Color{1, 1, 1, 0.2f}; });
        out.Save(*t, "joystick_base");
    }
    {  // The joystick's knob: a glossy white ball outlined in navy.
        auto t = Blank(128, 128);
        Canvas2D c(*t);
        c.Ellipse(64, 64, 62, 62, [](float, float) { return kInk; });
        c.Ellipse(64, 64, 55, 55, [](float, float y) {
            return Color::Lerp({0.78f, 0.86f, 0.95f, 1}, {1, 1, 1, 1}, y / 128);
        });
        c.Ellipse(64, 88, 30, 13, [](float, float) { return Color{1, 1, 1, 0.7f}; });
        out.Save(*t, "joystick_knob");
    }
    // False if any save above failed, though the pictures that could be written are in place.
    return out.ok;
}

}  // namespace contentgen
