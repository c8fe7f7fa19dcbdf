/*
 * Builds the move tween for an object whose transform is a rectangle; for any other transform it
 * makes no tween.
 */
#include "game/screens/DoMove.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/RectTransform.h"
#include "platform/tween/TweenShortcuts.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(DoMove);

void DoMove::InitTweener() {
    auto* rect = dynamic_cast<platform::RectTransform*>(transform());
    if (!rect) return;
    // The listener outlives this call and runs on later starts too, so it looks the rectangle up
    // again.
    ApplyStartValueOnStart([this] {
        if (auto* r = dynamic_cast<platform::RectTransform*>(transform()))
            r->set_anchoredPosition3D(startValue);
    });
    anim = space == Space::World ? platform::DOMove(rect, endValue, time)
                                 : platform::DOLocalMove(rect, endValue, time);
}

}  // namespace Korvo::Rondafel
