#pragma once
// A ribbon behind a moving object: points dropped as it moves, each living `time` seconds,
// the width and colour going from start to end along the trail.
#include <deque>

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

    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }

    void OnEnable() override;
    void LateUpdate() override;
    void Collect(CameraPass& pass) override;
    void Deserialize(const Fields& f) override;

private:
    struct Point {
        Vec3 position;
        double born;
    };
    std::deque<Point> points_;
};

}  // namespace platform
