/*
 * Turns drags into moves of the content's anchored position and finishes them with a glide or a
 * spring. Bounds brings the content and view rectangles into the view's units, and Offset uses
 * them to tell how far the content must move back. OnBeginDrag records a start, OnDrag derives the
 * target from it, and LateUpdate measures velocity during the drag and spends it afterwards. Moves
 * go through SetContentPosition, which holds locked axes still and notifies listeners.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/UILayout.h"

namespace platform {

PLATFORM_COMPONENT(ScrollRect);

const RectTransform* ScrollRect::view() const {
    return viewport ? viewport.get() : TypeCast<const RectTransform>(transform());
}

// Fails when there is no content or either rectangle has no root canvas above it. Two opposite
// corners describe the content as long as it is not rotated against the view; taking min and max
// keeps the rectangle upright when a scale is negative.
bool ScrollRect::Bounds(Rect& viewRect, Rect& contentRect) const {
    const RectTransform* v = view();
    if (!v || !content) return false;
    UIRect vf, cf;
    if (!UILayout::Compute(*v, vf) || !UILayout::Compute(*content, cf)) return false;
    Mat4 toView = vf.world.inverse() * cf.world;
    Vec3 a = toView.MultiplyPoint3x4({cf.rect.x, cf.rect.y, 0});
    Vec3 b = toView.MultiplyPoint3x4({cf.rect.xMax(), cf.rect.yMax(), 0});
    viewRect = vf.rect;
    contentRect = Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                               std::max(a.y, b.y));
    return true;
}

// Tests a move before it is made: delta shifts the content rectangle and the result is the
// correction still needed. With the view at y -50..50, content at -150..50 and a delta of -30, the
// content's top falls to 20 and the result is 30.
Vec2 ScrollRect::Offset(Vec2 delta) const {
    Rect v, c;
    if (!Bounds(v, c) || movementType == MovementType::Unrestricted) return {};
    c.x += delta.x;
    c.y += delta.y;
    auto axis = [](float vMin, float vMax, float cMin, float cMax) {
        // Content smaller than the view keeps its top (or left) edge at the view's.
        if (cMax - cMin < vMax - vMin) return 0.0f;
        if (cMin > vMin) return vMin - cMin;
        if (cMax < vMax) return vMax - cMax;
        return 0.0f;
    };
    Vec2 o;
    if (horizontal) {
        o.x = c.width < v.width ? v.x - c.x : axis(v.x, v.xMax(), c.x, c.xMax());
    }
    if (vertical) {
        o.y = c.height < v.height ? v.yMax() - c.yMax() : axis(v.y, v.yMax(), c.y, c.yMax());
    }
    return o;
}

void ScrollRect::SetContentPosition(Vec2 p) {
    if (!content) return;
    Vec2 cur = content->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    // An unchanged position raises no event, so content at rest does not call listeners each
    // frame.
    if (p == cur) return;
    content->set_anchoredPosition(p);
    onValueChanged.Invoke(normalizedPosition());
}

Vec2 ScrollRect::normalizedPosition() const {
    Rect v, c;
    if (!Bounds(v, c)) return {};
    auto axis = [](float vMin, float vSize, float cMin, float cSize) {
        // Content that fits has nothing to scroll, so it reports one end or the other; this also
        // avoids dividing by zero when the sizes are equal.
        if (cSize <= vSize) return vMin > cMin ? 1.0f : 0.0f;
        // With the view at y -50, 100 high, and content at y -150, 200 high, this gives 100 / 100
        // = 1, the top.
        return (vMin - cMin) / (cSize - vSize);
    };
    return {axis(v.x, v.width, c.x, c.width), axis(v.y, v.height, c.y, c.height)};
}

// Inverse of normalizedPosition: moves the content by the gap between the wanted lower-left corner
// and the present one. An axis on which the content fits is left alone.
void ScrollRect::set_normalizedPosition(Vec2 n) {
    Rect v, c;
    if (!Bounds(v, c)) return;
    Vec2 p = content->anchoredPosition();
    if (c.width > v.width) p.x += (v.x - (c.width - v.width) * n.x) - c.x;
    if (c.height > v.height) p.y += (v.y - (c.height - v.height) * n.y) - c.y;
    // Otherwise an earlier fling would carry the content away from the position just set.
    velocity_ = {};
    SetContentPosition(p);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    const RectTransform* v = view();
    if (!content || !v) return;
    // From where the finger touched down, so the content stays under it.
    UILayout::ScreenPointToLocalPointInRectangle(*v, e.pressPosition, dragStartPointer_);
    dragStartContent_ = content->anchoredPosition();
    // Makes the first velocity sample cover only movement made in this drag.
    lastPosition_ = dragStartContent_;
    velocity_ = {};
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    const RectTransform* v = view();
    if (!dragging_ || !content || !v) return;
    Vec2 local;
    if (!UILayout::ScreenPointToLocalPointInRectangle(*v, e.position, local)) return;
    // Measured from the start of the drag, not from the last event, so whatever clamping or
    // resistance held back is not lost when the pointer returns.
    Vec2 target = dragStartContent_ + (local - dragStartPointer_);
    Vec2 cur = content->anchoredPosition();
    // Bounds sees the content where it is now, so Offset needs the step from there to the target.
    Vec2 o = Offset(target - cur);
    if (movementType == MovementType::Clamped) {
        target += o;
    } else if (movementType == MovementType::Elastic) {
        // Past the edge the content follows the pointer ever more reluctantly.
        Rect vr, cr;
        Bounds(vr, cr);
        // Maps an overshoot to a smaller one that approaches the view's size but never reaches it:
        // 100 units past the edge of a 200-unit view show as about 43.
        auto rubber = [](float over, float size) {
            return (1 - 1 / (std::fabs(over) * 0.55f / std::max(size, 1.0f) + 1)) * size *
                   (over < 0 ? -1 : 1);
        };
        // Adding o.x puts the content exactly on the edge; subtracting the damped overshoot moves
        // it back out by that much.
        if (o.x != 0) target.x = target.x + o.x - rubber(o.x, vr.width);
        if (o.y != 0) target.y = target.y + o.y - rubber(o.y, vr.height);
    }
    SetContentPosition(target);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // velocity_ is kept, and LateUpdate glides on with it.
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    float dt = Time::unscaledDeltaTime();
    // The velocity below is divided by dt.
    if (dt <= 0) return;
    Vec2 pos = content->anchoredPosition();
    if (dragging_) {
        // Half old, half new smooths out uneven pointer events. A pointer held still halves the
        // speed each frame, 800 to 400 to 200, so a pause before release kills the fling.
        if (inertia) velocity_ = velocity_ * 0.5f + ((pos - lastPosition_) / dt) * 0.5f;
        lastPosition_ = pos;
        return;
    }
    Vec2 o = Offset({});
    if (movementType == MovementType::Elastic && (o.x != 0 || o.y != 0)) {
        // Spring back over about `elasticity` seconds.
        float k = 1 - std::exp(-dt / std::max(elasticity, 0.01f) * 3);
        velocity_ = {};
        SetContentPosition(pos + o * k);
        return;
    }
    // Below one unit per second the glide stops.
    if (inertia && velocity_.sqrMagnitude() > 1) {
        // decelerationRate is the share of speed left after one second: 0.135 turns 1000 into 135
        // at any frame rate.
        velocity_ = velocity_ * std::pow(decelerationRate, dt);
        Vec2 next = pos + velocity_ * dt;
        if (movementType == MovementType::Clamped) {
            Vec2 c = Offset(next - pos);
            // Only the axis that hit its edge stops; the other keeps gliding.
            if (c.x != 0) velocity_.x = 0;
            if (c.y != 0) velocity_.y = 0;
            next += c;
        }
        SetContentPosition(next);
    } else {
        velocity_ = {};
    }
    lastPosition_ = content->anchoredPosition();
}

void ScrollRect::Deserialize(const Fields& f) {
    if (f.Has("content"))
        if (GameObject* g = f.Object("content"))
            content = TypeCast<RectTransform>(g->transform());
    if (f.Has("viewport"))
        if (GameObject* g = f.Object("viewport"))
            viewport = TypeCast<RectTransform>(g->transform());
    f.Get("horizontal", horizontal);
    f.Get("vertical", vertical);
    f.Get("movementType", movementType);
    f.Get("elasticity", elasticity);
    f.Get("inertia", inertia);
    f.Get("decelerationRate", decelerationRate);
}

}  // namespace platform
