#pragma once
// Scales the object to endValue.
#include "game/screens/GameTweenBase.h"

namespace Korvo::Rondafel {

class DoScale : public GameTweenBase {
protected:
    void InitTweener() override;
};

}  // namespace Korvo::Rondafel
