/*
 * Works out UI frames on demand: Compute climbs to the root canvas, and Child then places each
 * level inside its parent on the way back down. A frame pairs a rectangle measured from the pivot
 * with a matrix to screen pixels; the other queries send points through that matrix or its
 * inverse. No frame is stored, so each call repeats the climb and sees the current anchors and
 * positions.
 */
#include "platform/ui/UILayout.h"

#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"

namespace platform {

// Puts the canvas origin at the screen's centre. At 1920 x 1080 with a scale of 2 the rectangle is
// 960 x 540 from (-480, -270), and that corner maps to pixel (0, 0).
UIRect UILayout::CanvasRoot(const Canvas& canvas) {
    float s = canvas.scaleFactor();
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Must come before the divisions by s below.
    if (s <= 0) s = 1;
    UIRect r;
    r.world = Mat4::TRS({w / 2, h / 2, 0}, Quat::identity(), {s, s, 1});
    float cw = w / s, ch = h / s;
    r.rect = {-cw / 2, -ch / 2, cw, ch};
    return r;
}

// Example on x: a parent spanning -100..100, anchors 0 and 1, sizeDelta -20 and pivot 0.5 give a
// size of 180, centred on the parent as -90..90.
UIRect UILayout::Child(const UIRect& parent, const Transform& child) {
    UIRect r;
    const Rect& pr = parent.rect;
    Vec3 local;
    if (auto* rt = TypeCast<const RectTransform>(&child)) {
        Vec2 amin{pr.x + pr.width * rt->anchorMin.x, pr.y + pr.height * rt->anchorMin.y};
        Vec2 amax{pr.x + pr.width * rt->anchorMax.x, pr.y + pr.height * rt->anchorMax.y};
        // With both anchors at one point the span is zero and sizeDelta is the size itself; with
        // stretched anchors it is added to the span.
        Vec2 size = amax - amin + rt->sizeDelta;
        // The anchored position counts from this point, which lies at the pivot's fraction of the
        // way between the anchors.
        Vec2 ref{amin.x + (amax.x - amin.x) * rt->pivot.x,
                 amin.y + (amax.y - amin.y) * rt->pivot.y};
        Vec3 ap = rt->anchoredPosition3D();
        local = {ref.x + ap.x, ref.y + ap.y, ap.z};
        r.rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    } else {
        local = child.localPosition();
        r.rect = {0, 0, 0, 0};
    }
    // The local origin is the pivot, so rotation and scale turn and grow the rectangle about it.
    r.world = parent.world * Mat4::TRS(local, child.localRotation(), child.localScale());
    return r;
}

bool UILayout::Compute(const Transform& t, UIRect& out) {
    GameObject* g = t.gameObject();
    if (!g) return false;
    // Only a root canvas ends the climb; a nested canvas is placed like any other child.
    if (auto* canvas = g->GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
        out = CanvasRoot(*canvas);
        return true;
    }
    Transform* parent = t.parent();
    if (!parent) return false;
    UIRect p;
    if (!Compute(*parent, p)) return false;
    out = Child(p, t);
    return true;
}

bool UILayout::GetWorldCorners(const Transform& t, Vec3 c[4]) {
    UIRect r;
    if (!Compute(t, r)) return false;
    const Rect& q = r.rect;
    c[0] = r.world.MultiplyPoint3x4({q.x, q.y, 0});
    c[1] = r.world.MultiplyPoint3x4({q.x, q.yMax(), 0});
    c[2] = r.world.MultiplyPoint3x4({q.xMax(), q.yMax(), 0});
    c[3] = r.world.MultiplyPoint3x4({q.xMax(), q.y, 0});
    return true;
}

Rect UILayout::ScreenRect(const Transform& t) {
    Vec3 c[4];
    if (!GetWorldCorners(t, c)) return {};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // Takes all four corners, so a rotated rectangle gets the upright box that encloses it.
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

bool UILayout::ScreenPointToLocalPointInRectangle(const Transform& t, Vec2 screen, Vec2& local) {
    UIRect r;
    if (!Compute(t, r)) return false;
    Vec3 p = r.world.inverse().MultiplyPoint3x4({screen.x, screen.y, 0});
    local = {p.x, p.y};
    return true;
}

bool UILayout::RectangleContainsScreenPoint(const Transform& t, Vec2 screen) {
    UIRect r;
    if (!Compute(t, r)) return false;
    Vec3 p = r.world.inverse().MultiplyPoint3x4({screen.x, screen.y, 0});
    // Tested in local units, so a rotated rectangle is hit by its true shape and not by its
    // enclosing box.
    return r.rect.Contains({p.x, p.y});
}

Vec2 UILayout::ScreenPosition(const Transform& t) {
    UIRect r;
    if (!Compute(t, r)) return {};
    Vec3 p = r.world.MultiplyPoint3x4({0, 0, 0});
    return {p.x, p.y};
}

// Fails for a root canvas itself, since there is no parent frame to move it in.
bool UILayout::SetScreenPosition(RectTransform& t, Vec2 screen) {
    UIRect self;
    if (!Compute(t, self)) return false;
    // The pivot's current screen point, moved by the difference seen in the parent's units.
    Transform* parent = t.parent();
    UIRect p;
    if (!parent || !Compute(*parent, p)) return false;
    Mat4 toParent = p.world.inverse();
    Vec3 now = toParent.MultiplyPoint3x4(self.world.MultiplyPoint3x4({0, 0, 0}));
    Vec3 want = toParent.MultiplyPoint3x4({screen.x, screen.y, 0});
    Vec2 ap = t.anchoredPosition();
    // Adds the difference to the present value, so anchors and pivot need no handling: under a
    // parent scale of 2, 100 pixels to the right add 50 units.
    t.set_anchoredPosition({ap.x + want.x - now.x, ap.y + want.y - now.y});
    return true;
}

}  // namespace platform
