#pragma once
// Where rectangle transforms end up: each one's rectangle (relative to its pivot) and its
// matrix to screen pixels, from the root canvas down through anchors, pivot, size delta and
// anchored position. Screen pixels count from the lower-left corner.
#include "platform/core/Math.h"
#include "platform/render/Rect.h"

namespace platform {

class Canvas;
class Transform;
class RectTransform;

struct UIRect {
    Mat4 world;  // local units to screen pixels
    Rect rect;   // local units, relative to the pivot
};

class UILayout {
public:
    // The root canvas's own frame: the screen divided by the canvas's scale factor.
    static UIRect CanvasRoot(const Canvas& canvas);
    // A child's frame inside its parent's. A plain transform counts as an empty rectangle
    // placed at its local position from the parent's pivot.
    static UIRect Child(const UIRect& parent, const Transform& child);
    // The frame of any object under a root canvas; false when there is none.
    static bool Compute(const Transform& t, UIRect& out);

    // Lower-left, upper-left, upper-right, lower-right, in screen pixels.
    static bool GetWorldCorners(const Transform& t, Vec3 corners[4]);
    static Rect ScreenRect(const Transform& t);
    // The screen point in the rectangle's local units (relative to its pivot).
    static bool ScreenPointToLocalPointInRectangle(const Transform& t, Vec2 screen, Vec2& local);
    static bool RectangleContainsScreenPoint(const Transform& t, Vec2 screen);
    // Where the pivot is on the screen, and moving it there (by its anchored position):
    // what UI items that follow objects in the world use.
    static Vec2 ScreenPosition(const Transform& t);
    static bool SetScreenPosition(RectTransform& t, Vec2 screen);
};

}  // namespace platform
