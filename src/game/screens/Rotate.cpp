/*
 * Keeps its own angle, advances it each frame and writes it to the transform.
 */
#include "game/screens/Rotate.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(Rotate);

void Rotate::Start() {
    angle = transform()->eulerAngles();
}

void Rotate::Update() {
    // A frame of 0.02 seconds adds 2 degrees.
    angle.y += kDegreesPerSecond * platform::Time::deltaTime();
    transform()->set_eulerAngles(angle);
}

}  // namespace Korvo::Rondafel
