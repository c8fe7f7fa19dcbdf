#pragma once
// Turns the object: to the world Euler angles endValue by the shortest way, or by
// endValue about its own axes.
#include "game/screens/GameTweenBase.h"

namespace Korvo::Rondafel {

class DoRotation : public GameTweenBase {
protected:
    void InitTweener() override;
};

}  // namespace Korvo::Rondafel
