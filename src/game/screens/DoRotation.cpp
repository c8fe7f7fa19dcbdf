/*
 * Builds the rotation tween and hands the start angles to the base to apply on start.
 */
#include "game/screens/DoRotation.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenShortcuts.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(DoRotation);

void DoRotation::InitTweener() {
    ApplyStartValueOnStart([this] { transform()->set_eulerAngles(startValue); });
    // With a y of 90, World ends at 90 degrees, while Local turns a further 90 from wherever the
    // object stands.
    anim = space == Space::World
               ? platform::DORotate(transform(), endValue, time, platform::RotateMode::Fast)
               : platform::DOLocalRotate(transform(), endValue, time,
                                         platform::RotateMode::LocalAxisAdd);
}

}  // namespace Korvo::Rondafel
