#pragma once
// Moves the object's rectangle: to the world or local position endValue.
#include "game/screens/GameTweenBase.h"

namespace Korvo::Rondafel {

class DoMove : public GameTweenBase {
protected:
    void InitTweener() override;
};

}  // namespace Korvo::Rondafel
