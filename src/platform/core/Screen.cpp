/*
 * Keeps the rendering size and the drawable size in one shared state: the first follows the second
 * until a resolution is requested, and FromDrawable converts points between them.
 */
#include "platform/core/Screen.h"

#include <string>

#include "platform/core/Log.h"

namespace platform {

void Screen::SetResolution(int width, int height, bool /*fullScreen*/) {
    if (width <= 0 || height <= 0) {
        Log::Warning("screen resolution " + std::to_string(width) + " x " + std::to_string(height) +
                     " refused: both sides must be positive");
        return;
    }
    s.width = width;
    s.height = height;
    s.resolutionSet = true;
}

void Screen::ClearResolution() {
    s.resolutionSet = false;
    s.width = s.drawableWidth;
    s.height = s.drawableHeight;
}

Vec2 Screen::FromDrawable(Vec2 p) {
    // Without a drawable area the ratio would divide by zero, so the point is returned unchanged.
    if (s.drawableWidth <= 0 || s.drawableHeight <= 0) return p;
    // With 1080 drawable pixels rendered at 720, x = 540 becomes 360.
    return {p.x * static_cast<float>(s.width) / static_cast<float>(s.drawableWidth),
            p.y * static_cast<float>(s.height) / static_cast<float>(s.drawableHeight)};
}

void Screen::SetSize(int w, int h) {
    s.drawableWidth = w;
    s.drawableHeight = h;
    if (!s.resolutionSet) {
        s.width = w;
        s.height = h;
    }
}

}  // namespace platform
