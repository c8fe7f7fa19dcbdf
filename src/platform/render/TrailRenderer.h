#pragma once
// A ribbon behind a moving object: points dropped as it moves, each living `time` seconds,
// the width and colour going from start to end along the trail.
#include <vector>

#include "platform/render/Renderer.h"

namespace platform {

class TrailRenderer : public Renderer {
public:
    float time = 1;
    float startWidth = 1, endWidth = 0;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool emitting = true;

    void Clear() {
        first_ = 0;
        count_ = 0;
    }
    int positionCount() const { return static_cast<int>(count_); }
    // The index-th point dropped and not yet expired, oldest first.
    Vec3 GetPosition(int index) const { return At(static_cast<size_t>(index)).position; }

    void OnEnable() override;
    void LateUpdate() override;
    void Collect(CameraPass& pass) override;
    void Deserialize(const Fields& f) override;

private:
    struct Point {
        Vec3 position;
        double born;
    };
    const Point& At(size_t i) const { return points_[(first_ + i) % points_.size()]; }
    void Drop(Point p);
    // A ring, oldest point at first_: a new point takes the slot the expired one just left,
    // and the ring widens by one slot only when every slot is live, so the points of a
    // steady trail stay in the same few cache lines.
    std::vector<Point> points_;
    size_t first_ = 0, count_ = 0;
};

}  // namespace platform
