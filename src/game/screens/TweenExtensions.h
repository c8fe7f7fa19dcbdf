#pragma once
// Finds the authored tweens of an object.
#include <vector>

namespace platform {
class Transform;
}

namespace Korvo::Rondafel {

class GameTweenBase;

struct TweenExtensions {
    // The first tween component of the object; null without one.
    static GameTweenBase* GetTween(platform::Transform* transform);
    static std::vector<GameTweenBase*> GetTweens(platform::Transform* transform);
};

}  // namespace Korvo::Rondafel
