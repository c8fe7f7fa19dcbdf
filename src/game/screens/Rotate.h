#pragma once
// A constant spin about the world y axis, 100 degrees per second of game time.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Korvo::Rondafel {

class Rotate : public platform::Component {
public:
    platform::Vec3 angle{0, 0, 0};
    static constexpr float kDegreesPerSecond = 100;

    void Start() override;
    void Update() override;
};

}  // namespace Korvo::Rondafel
