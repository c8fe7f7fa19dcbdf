/*
 * Builds a tween of the local scale; the space field plays no part here, and the start scale is
 * applied through onStart.
 */
#include "game/screens/DoScale.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenShortcuts.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(DoScale);

void DoScale::InitTweener() {
    ApplyStartValueOnStart([this] { transform()->set_localScale(startValue); });
    anim = platform::DOScale(transform(), endValue, time);
}

}  // namespace Korvo::Rondafel
