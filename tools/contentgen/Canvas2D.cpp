/*
 * Paints shapes and text pixel by pixel over a texture. Fill turns a shape's coverage and a
 * paint's colour into calls of Blend; Ellipse is a Fill, and Ball is an Ellipse with a shading
 * paint. Text samples the font's atlas and calls Blend directly. Blend alone writes to the texture
 * and checks the bounds, so callers may draw past the edges.
 */
#include "Canvas2D.h"

#include <algorithm>
#include <cmath>

using platform::Color;

namespace contentgen {

// d is 0 in the centre and 1 on the edge, and the radii must not be zero. For a circle of radius
// 10, a point 9.5 from the centre gets 1, one at 10 gets 0.5 and one at 10.5 gets 0.
float EllipseCoverage(float x, float y, float cx, float cy, float rx, float ry) {
    float dx = (x - cx) / rx, dy = (y - cy) / ry;
    float d = std::sqrt(dx * dx + dy * dy);
    // Distance in pixels to the edge, measured along the smaller radius.
    float px = (1 - d) * std::min(rx, ry);
    return std::clamp(px + 0.5f, 0.0f, 1.0f);
}

void Canvas2D::Blend(int x, int y, Color c, float k) {
    if (x < 0 || y < 0 || x >= t_.width() || y >= t_.height() || k <= 0) return;
    float a = c.a * std::clamp(k, 0.0f, 1.0f);
    Color d = t_.GetPixel(x, y);
    // Colours are stored without alpha multiplied in, so the mix is divided by the new alpha.
    // Half-covered red on a clear pixel gives alpha 0.5 and full red, not a darkened one. The
    // check before the division avoids 0 / 0.
    float outA = a + d.a * (1 - a);
    if (outA <= 0) return;
    auto mix = [&](float s, float dst) { return (s * a + dst * d.a * (1 - a)) / outA; };
    t_.SetPixel(x, y, {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), outA});
}

// x1 and y1 are exclusive, and a rectangle wholly outside the texture draws nothing. Shapes are
// cut off at the rectangle, so it needs room for their soft edges.
void Canvas2D::Fill(const Shape& shape, const Paint& paint, int x0, int y0, int x1, int y1) {
    x0 = std::max(0, x0);
    y0 = std::max(0, y0);
    x1 = std::min(t_.width(), x1);
    y1 = std::min(t_.height(), y1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float k = shape(px, py);
            if (k > 0) Blend(x, y, paint(px, py), k);
        }
}

void Canvas2D::Ellipse(float cx, float cy, float rx, float ry, const Paint& paint) {
    Fill([=](float x, float y) { return EllipseCoverage(x, y, cx, cy, rx, ry); }, paint,
         static_cast<int>(cx - rx - 2), static_cast<int>(cy - ry - 2),
         static_cast<int>(cx + rx + 2), static_cast<int>(cy + ry + 2));
}

void Canvas2D::Ball(float cx, float cy, float r, Color base) {
    Ellipse(cx, cy, r, r, [=](float x, float y) {
        float nx = (x - cx) / r, ny = (y - cy) / r;
        // The height of a unit sphere above the pixel. Soft edge pixels lie slightly beyond radius
        // 1, where the root would be NaN without the max.
        float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
        // Light from the upper left and the viewer.
        float l = std::max(0.0f, -0.45f * nx + 0.55f * ny + 0.7f * nz);
        float spec = std::pow(std::max(0.0f, l), 24.0f) * 0.8f;
        // The unlit side keeps 35% of the base colour. In the centre l is 0.7, so k is 0.875 and
        // the highlight is almost nothing.
        float k = 0.35f + 0.75f * l;
        return Color{std::min(1.0f, base.r * k + spec), std::min(1.0f, base.g * k + spec),
                     std::min(1.0f, base.b * k + spec), 1};
    });
}

void Canvas2D::Text(const std::string& text, float cx, float cy, float size, Color color,
                    Color outline, float outlineWidth) {
    platform::Font* font = platform::Font::Default();
    if (!font) return;
    // The box reaches 2000 to either side of cx and size above and below cy, so centring in it
    // centres on that point.
    auto layout = font->Layout(text, size, 1, {cx - 2000, cy - size, 4000, 2 * size},
                               platform::TextAnchor::MiddleCenter, false);
    platform::Texture2D* atlas = font->atlas();
    auto coverage = [&](const platform::GlyphQuad& q, float x, float y) {
        const platform::Rect& p = q.position;
        if (x < p.x || y < p.y || x > p.xMax() || y > p.yMax()) return 0.0f;
        float u = q.uv.x + (x - p.x) / p.width * q.uv.width;
        float v = q.uv.y + (y - p.y) / p.height * q.uv.height;
        return atlas->GetPixelBilinear(u, v).a;
    };
    // The outline: the glyphs' coverage spread by the outline width, drawn first.
    for (int pass = 0; pass < 2; ++pass)
        for (auto& q : layout.quads) {
            float grow = pass == 0 ? outlineWidth : 0;
            const platform::Rect& p = q.position;
            for (int y = static_cast<int>(p.y - grow - 1);
                 y <= static_cast<int>(p.yMax() + grow + 1); ++y)
                for (int x = static_cast<int>(p.x - grow - 1);
                     x <= static_cast<int>(p.xMax() + grow + 1); ++x) {
                    float px = x + 0.5f, py = y + 0.5f, k = 0;
                    if (pass == 0) {
                        // Twelve points, 30 degrees apart, on a circle of the outline's width; the
                        // pixel takes the strongest coverage found there.
                        for (int a = 0; a < 12; ++a) {
                            float ang = a * 3.14159265f / 6;
                            k = std::max(k, coverage(q, px + std::cos(ang) * grow,
                                                     py + std::sin(ang) * grow));
                        }
                    } else {
                        k = coverage(q, px, py);
                    }
                    if (k > 0) Blend(x, y, pass == 0 ? outline : color, k);
                }
        }
}

}  // namespace contentgen
