#pragma once
// Demo only (content/PhysicsDemo.scene.json): shoves its ball every `interval` seconds in
// a random direction leaning toward the platform's middle by `bias` (0..1).
#include "platform/core/Component.h"

namespace platform {

class DemoPusher : public Component {
public:
    float strength = 4;
    float interval = 1;
    float bias = 0.5f;

    void Start() override;
    void FixedUpdate() override;
    void Deserialize(const Fields& fields) override;

private:
    float next_ = 0;
};

}  // namespace platform
