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
        points_.clear();
        first_ = 0;
    }
    int positionCount() const { return static_cast<int>(points_.size() - first_); }
    // The index-th point dropped and not yet expired, oldest first.
    Vec3 GetPosition(int index) const { return points_[first_ + index].position; }

    void OnEnable() override;
    void LateUpdate() override;
    void Collect(CameraPass& pass) override;
    void Deserialize(const Fields& f) override;

private:
    struct Point {
        Vec3 position;
        double born;
    };
    // The live points are those from first_ on: expired ones are passed over, and moved
    // out only once they are half the buffer, which so stays one block reused frame after
    // frame.
    std::vector<Point> points_;
    size_t first_ = 0;
};

}  // namespace platform
