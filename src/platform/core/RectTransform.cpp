/*
 * Derives a rectangle's corner offsets from the pivot position, size and pivot, and writes them
 * back to the same fields. No offset is stored, so changing one corner updates both size and
 * position.
 */
#include "platform/core/RectTransform.h"

#include "platform/core/Fields.h"

namespace platform {

Vec2 RectTransform::offsetMin() const {
    Vec2 p = anchoredPosition();
    return {p.x - sizeDelta.x * pivot.x, p.y - sizeDelta.y * pivot.y};
}

Vec2 RectTransform::offsetMax() const {
    Vec2 p = anchoredPosition();
    return {p.x + sizeDelta.x * (1 - pivot.x), p.y + sizeDelta.y * (1 - pivot.y)};
}

void RectTransform::set_offsetMin(Vec2 v) {
    // The opposite corner must be read before sizeDelta changes, since it is computed from it.
    // With size 100, pivot 0.5 and position 0, setting the minimum x to -70 keeps the maximum at
    // 50: size 120, position -10.
    Vec2 max = offsetMax();
    sizeDelta = {max.x - v.x, max.y - v.y};
    set_anchoredPosition({v.x + sizeDelta.x * pivot.x, v.y + sizeDelta.y * pivot.y});
}

void RectTransform::set_offsetMax(Vec2 v) {
    Vec2 min = offsetMin();
    sizeDelta = {v.x - min.x, v.y - min.y};
    set_anchoredPosition({min.x + sizeDelta.x * pivot.x, min.y + sizeDelta.y * pivot.y});
}

void RectTransform::Deserialize(const Fields& f) {
    Transform::Deserialize(f);
    f.Get("anchorMin", anchorMin);
    f.Get("anchorMax", anchorMax);
    f.Get("pivot", pivot);
    f.Get("sizeDelta", sizeDelta);
    Vec3 p3 = localPosition();
    Vec2 p2;
    // Applied after the base class has loaded, so it overrides x and y and keeps z.
    if (f.Get("anchoredPosition", p2)) set_localPosition({p2.x, p2.y, p3.z});
}

}  // namespace platform
