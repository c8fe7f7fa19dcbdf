/*
 * Builds a camera-facing ribbon from the recent positions of an object. LateUpdate expires old
 * points and drops a new one once the object has moved far enough, both through the ring that At
 * and Drop index. Collect copies the live points, adds the current position while emitting, and
 * turns each neighbouring pair into two triangles in one batch.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace platform {

PLATFORM_COMPONENT(TrailRenderer);

void TrailRenderer::OnEnable() {
    Clear();
}

void TrailRenderer::Drop(Point p) {
    if (count_ < points_.size()) {
        points_[(first_ + count_) % points_.size()] = p;
    } else {
        // With no free slot, the new point goes in just before the oldest, which is the end of the
        // ring. For slots [c, a, b] with first_ = 1, inserting d gives [c, d, a, b], and first_
        // moves to 2 to stay on a.
        points_.insert(points_.begin() + static_cast<long>(first_), p);
        if (count_ > 0) ++first_;
    }
    ++count_;
}

void TrailRenderer::LateUpdate() {
    double now = Time::timeAsDouble();
    // Expiry comes before the drop so that a freed slot can be reused. It also runs while not
    // emitting, which lets the trail fade out.
    while (count_ > 0 && now - At(0).born > time) {
        first_ = (first_ + 1) % points_.size();
        --count_;
    }
    if (!emitting) return;
    Vec3 p = transform()->position();
    if (count_ == 0 || Vec3::Distance(At(count_ - 1).position, p) >= minVertexDistance)
        Drop({p, now});
}

void TrailRenderer::Collect(CameraPass& pass) {
    // The head follows the object between dropped points.
    std::vector<Point> pts;
    pts.reserve(count_ + 1);
    for (size_t i = 0; i < count_; ++i)
        pts.push_back(At(i));
    if (emitting && gameObject()) pts.push_back({transform()->position(), Time::timeAsDouble()});
    // A segment needs two points, and the ages below divide by time.
    if (pts.size() < 2 || time <= 0) return;
    double now = Time::timeAsDouble();
    ImmediateBatch b;
    b.texture = material_->mainTexture.get();
    b.blend = material_->blend == BlendMode::Opaque ? BlendMode::Alpha : material_->blend;
    b.sortingOrder = sortingOrder;
    b.distance = (transform()->position() - pass.position).magnitude();
    Vec3 side[2];
    for (size_t i = 0; i < pts.size(); ++i) {
        // The direction spans both neighbours, or the single one at an end, so adjoining segments
        // share the same edge at their common point.
        Vec3 along = (i + 1 < pts.size() ? pts[i + 1].position : pts[i].position) -
                     (i > 0 ? pts[i - 1].position : pts[i].position);
        Vec3 toCam = pass.position - pts[i].position;
        Vec3 s = Vec3::Cross(along, toCam).normalized();
        // 0 at the head, 1 at the oldest end.
        float age = Mathf::Clamp01(static_cast<float>((now - pts[i].born) / time));
        // With widths 1 to 0, a point at age 0.25 is 0.75 wide, and so reaches 0.375 to each side.
        float w = startWidth + (endWidth - startWidth) * age;
        // Two slots are enough, as a segment needs only this point's offset and the previous one:
        // i = 3 writes slot 1 and reads slot 0.
        side[i % 2] = s * (w * 0.5f);
        if (i == 0) continue;
        const Point& a = pts[i - 1];
        const Point& c = pts[i];
        float ageA = Mathf::Clamp01(static_cast<float>((now - a.born) / time));
        Color ca = Color::Lerp(startColor, endColor, ageA),
              cc = Color::Lerp(startColor, endColor, age);
        Color t = material_->color;
        auto tint = [&](Color k) {
            return Color32::From({k.r * t.r, k.g * t.g, k.b * t.b, k.a * t.a});
        };
        Vec3 sa = side[(i - 1) % 2], sc = side[i % 2];
        Vertex v0{a.position - sa, {0, 0}, tint(ca)}, v1{a.position + sa, {0, 1}, tint(ca)};
        Vertex v2{c.position + sc, {1, 1}, tint(cc)}, v3{c.position - sc, {1, 0}, tint(cc)};
        b.vertices.insert(b.vertices.end(), {v0, v1, v2, v0, v2, v3});
    }
    pass.effects.push_back(std::move(b));
}

void TrailRenderer::Deserialize(const Fields& f) {
    Renderer::Deserialize(f);
    f.Get("time", time);
    f.Get("startWidth", startWidth);
    f.Get("endWidth", endWidth);
    f.Get("startColor", startColor);
    f.Get("endColor", endColor);
    f.Get("minVertexDistance", minVertexDistance);
    f.Get("emitting", emitting);
}

}  // namespace platform
