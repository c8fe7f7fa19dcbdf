#pragma once
// Small software drawing on a texture for the generated pictures: filled shapes with
// soft (anti-aliased) edges blended over what is there, and text in the default font.
#include <functional>
#include <string>

#include "platform/render/Font.h"
#include "platform/render/Texture2D.h"

namespace contentgen {

class Canvas2D {
public:
    explicit Canvas2D(platform::Texture2D& target) : t_(target) {}
    // Coverage of a pixel centre (x, y) from 0 to 1; y grows upwards.
    using Shape = std::function<float(float x, float y)>;
    // Colour per pixel inside the shape.
    using Paint = std::function<platform::Color(float x, float y)>;

    void Fill(const Shape& shape, const Paint& paint, int x0, int y0, int x1, int y1);
    void Ellipse(float cx, float cy, float rx, float ry, const Paint& paint);
    // A shaded ball lit from the upper left.
    void Ball(float cx, float cy, float r, platform::Color base);
    // Text centred on (cx, baseline-ish cy), `size` pixels tall, with an outline.
    void Text(const std::string& text, float cx, float cy, float size, platform::Color color,
              platform::Color outline, float outlineWidth);

    void Blend(int x, int y, platform::Color c, float coverage);

private:
    platform::Texture2D& t_;
};

// Signed distance to an ellipse boundary (negative inside), approximated by scaling.
float EllipseCoverage(float x, float y, float cx, float cy, float rx, float ry);

}  // namespace contentgen
