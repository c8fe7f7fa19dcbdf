#include "game/screens/AdGate.h"

namespace Korvo::Rondafel::AdGate {

bool CanPlay(int) {
    return false;
}

void Play(int rule, ResultCall onResult) {
    if (onResult) onResult(rule, Result::Fail);
}

}  // namespace Korvo::Rondafel::AdGate
