/*
 * Value types for placing and slicing in 2D: the far edges, corners and centre are worked out from
 * the stored corner and size on each call, so nothing needs refreshing after a field changes.
 */
#pragma once
#include "platform/core/Math.h"

namespace platform {

// An axis-aligned rectangle: position of its lower-left corner and its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr bool operator==(const Rect&) const = default;
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // All four edges count as inside, so a point on the edge shared by two adjoining rectangles is
    // in both.
    bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    // Strict comparisons: rectangles that only share an edge do not overlap.
    bool Overlaps(const Rect& o) const {
        return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
    }
    // Rectangles apart give a size of zero, not a negative one: x spans 0..2 and 5..9 yield x 5,
    // width 0.
    Rect Intersect(const Rect& o) const {
        float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    static Rect MinMax(float x0, float y0, float x1, float y1) {
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

// Sides of a sliced sprite's border in pixels.
struct Border {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

}  // namespace platform
