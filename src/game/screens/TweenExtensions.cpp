/*
 * Looks up GameTweenBase components on a transform's own GameObject, and answers a null transform
 * with null or an empty list, so callers need not test it first.
 */
#include "game/screens/TweenExtensions.h"

#include "game/screens/GameTweenBase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Korvo::Rondafel {

GameTweenBase* TweenExtensions::GetTween(platform::Transform* transform) {
    return transform ? transform->gameObject()->GetComponent<GameTweenBase>() : nullptr;
}

std::vector<GameTweenBase*> TweenExtensions::GetTweens(platform::Transform* transform) {
    if (!transform) return {};
    return transform->gameObject()->GetComponents<GameTweenBase>();
}

}  // namespace Korvo::Rondafel
