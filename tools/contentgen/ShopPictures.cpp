/*
 * Reads the ball catalogue and writes a PNG for each named skin it lists, then two button
 * backgrounds. The catalogue's key picks the drawing function, the skin's name its colour and the
 * level the number of marks at the bottom. The drawing functions share one signature so that a
 * table can pair them with their keys. The first failure ends the run with false and leaves the
 * files already written in place.
 */
#include "ShopPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "Canvas2D.h"

using platform::Color;

namespace contentgen {
namespace {

constexpr int kIcon = 256;

// Measures the distance past the inner rectangle shrunk by r, which must not exceed half the
// shorter side. With x0 = 28, x1 = 228 and r = 22, halfway up the side, the pixel at 28.5 gets 1
// and the one at 27.5 gets 0.
float RoundedRect(float x, float y, float x0, float y0, float x1, float y1, float r) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
    float qx = std::max(std::fabs(x - cx) - (hw - r), 0.0f);
    float qy = std::max(std::fabs(y - cy) - (hh - r), 0.0f);
    return std::clamp(0.5f - (std::sqrt(qx * qx + qy * qy) - r), 0.0f, 1.0f);
}

// A colour of its own for every name, bright enough on the shop's light entries.
Color NameColor(const std::string& name) {
    // An FNV-1a hash that relies on unsigned wraparound. It depends on the bytes of the name
    // alone, so a skin keeps its colour from run to run and wherever it stands in the catalogue.
    uint32_t h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    // hue runs from 0 to just under 6, and its whole part picks the sector. A remainder of 90
    // gives hue 1.5 and x = 0.5, so sector 1 yields (0.5, 1, 0), and a quarter of white makes that
    // (0.625, 1, 0.25).
    float hue = static_cast<float>(h % 360) / 60.0f;
    float x = 1 - std::fabs(std::fmod(hue, 2.0f) - 1);
    Color rgb[6] = {{1, x, 0, 1}, {x, 1, 0, 1}, {0, 1, x, 1},
                    {0, x, 1, 1}, {x, 0, 1, 1}, {1, 0, x, 1}};
    Color c = rgb[static_cast<int>(hue) % 6];
    return Color::Lerp(c, Color::white(), 0.25f);
}

Color Darker(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

auto Solid(Color c) {
    return [c](float, float) { return c; };
}

void Stars(Canvas2D& c, int level) {
    // The row stays centred for each level: 2 gives x = 113 and 143, 3 gives 98, 128 and 158.
    for (int i = 0; i < level; ++i)
        c.Ellipse(kIcon / 2 + (i - (level - 1) / 2.0f) * 30, 22, 10, 10, Solid({1, 0.8f, 0.1f, 1}));
}

void Person(Canvas2D& c, Color base) {
    c.Ellipse(78, 200, 30, 34, Solid(Darker(base, 0.8f)));  // ears
    c.Ellipse(178, 200, 30, 34, Solid(Darker(base, 0.8f)));
    // Covers the inner part of the ears, so it has to follow them; the eyes and mouth go on top of
    // it.
    c.Ball(128, 128, 88, base);
    c.Ellipse(96, 140, 14, 18, Solid({1, 1, 1, 1}));
    c.Ellipse(160, 140, 14, 18, Solid({1, 1, 1, 1}));
    c.Ellipse(98, 136, 7, 9, Solid({0.1f, 0.1f, 0.1f, 1}));
    c.Ellipse(158, 136, 7, 9, Solid({0.1f, 0.1f, 0.1f, 1}));
    c.Ellipse(128, 100, 18, 10, Solid({0.95f, 0.5f, 0.5f, 1}));
}

void Car(Canvas2D& c, Color base) {
    // The cabin comes first, because the body drawn next overlaps its lowest 10 pixels. The
    // rectangles given to Fill are wider than the shapes so that no edge is cut.
    c.Fill([](float x, float y) { return RoundedRect(x, y, 70, 120, 186, 170, 18); },
           Solid(Darker(base, 0.85f)), 60, 110, 196, 180);
    c.Fill([](float x, float y) { return RoundedRect(x, y, 28, 70, 228, 130, 22); }, Solid(base),
           20, 60, 236, 140);
    c.Fill([](float x, float y) { return RoundedRect(x, y, 92, 130, 164, 160, 8); },
           Solid({0.75f, 0.9f, 1, 1}), 84, 124, 172, 166);
    for (float wx : {72.0f, 184.0f}) {
        c.Ellipse(wx, 68, 26, 26, Solid({0.15f, 0.15f, 0.18f, 1}));
        c.Ellipse(wx, 68, 11, 11, Solid({0.7f, 0.7f, 0.75f, 1}));
    }
}

void Trail(Canvas2D& c, Color base) {
    for (int i = 0; i < 14; ++i) {
        // t goes from 0 to 1 along the arc. The radius grows from 8 to 28 and alpha from 0.25 to
        // 1, so the overlapping circles fade towards the tail's thin end.
        float t = i / 13.0f;
        float x = 40 + t * 176, y = 60 + std::sin(t * 3.1f) * 90 + t * 40;
        Color col = base;
        col.a = 0.25f + 0.75f * t;
        c.Ellipse(x, y, 8 + 20 * t, 8 + 20 * t, Solid(col));
    }
}

bool Write(platform::Texture2D& tex, const std::filesystem::path& file) {
    std::error_code ec;
    // A folder that already exists is not an error here, so writing several files into one folder
    // works.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec || !tex.WritePNG(file.string())) {
        std::fprintf(stderr, "rondafel-contentgen: cannot write %s\n", file.c_str());
        return false;
    }
    return true;
}

bool DayButton(const std::filesystem::path& file, Color top, Color bottom) {
    platform::Texture2D tex(150, 160, Color::clear());
    Canvas2D c(tex);
    // y grows upwards, so the gradient reaches the top colour at y = 160.
    c.Fill([](float x, float y) { return RoundedRect(x, y, 2, 2, 148, 158, 22); },
           [=](float, float y) { return Color::Lerp(bottom, top, y / 160); }, 0, 0, 150, 160);
    return Write(tex, file);
}

}  // namespace

bool DrawShopPictures(const std::filesystem::path& out, const std::filesystem::path& content) {
    std::ifstream in(content / "Games/Rondafel/BallData.json");
    // With exceptions off, a missing file and broken JSON both end as a discarded value, so one
    // check covers them.
    nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
    if (data.is_discarded() || !data.contains("fields")) {
        std::fprintf(stderr, "rondafel-contentgen: cannot read the catalogue in %s\n",
                     content.c_str());
        return false;
    }
    using Draw = std::function<void(Canvas2D&, Color)>;
    const std::pair<const char*, Draw> kinds[] = {
        {"PersonShopInfos", Person}, {"CarShopInfos", Car}, {"TailShopInfos", Trail}};
    const std::filesystem::path skins = out / "Games/Rondafel/Sprites/Skins";
    for (const auto& [key, draw] : kinds) {
        int level = 0;
        for (const auto& lvl : data["fields"].value(key, nlohmann::json::array())) {
            // Counts from 1 by position in the array, so a level without skins still raises the
            // number of marks for the next.
            ++level;
            for (const auto& skin : lvl.value("shopInfos", nlohmann::json::array())) {
                std::string sprite = skin.value("sprite", "");
                // Takes what follows the last slash. Without a slash, rfind gives npos and npos +
                // 1 wraps to 0, which keeps the whole string. A missing sprite or one ending in a
                // slash gives an empty name and is skipped.
                std::string name = sprite.substr(sprite.rfind('/') + 1);
                if (name.empty()) continue;
                // Each skin starts on a clear texture. If a name occurs twice, the later picture
                // replaces the earlier file, with the marks of its own level.
                platform::Texture2D tex(kIcon, kIcon, Color::clear());
                Canvas2D c(tex);
                draw(c, NameColor(name));
                Stars(c, level);
                if (!Write(tex, skins / (name + ".png"))) return false;
            }
        }
    }
    const std::filesystem::path ui = out / "Games/Rondafel/Sprites/UI";
    return DayButton(ui / "sign_today.png", {1, 0.78f, 0.35f, 1}, {0.95f, 0.5f, 0.15f, 1}) &&
           DayButton(ui / "sign_old.png", {0.85f, 0.85f, 0.85f, 1}, {0.65f, 0.65f, 0.68f, 1});
}

}  // namespace contentgen
