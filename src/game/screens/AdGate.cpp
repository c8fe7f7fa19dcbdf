#include "game/screens/AdGate.h"

#include "framework/ad/ADCenter.h"
#include "shell/KRMain.h"

namespace Korvo::Rondafel::AdGate {

bool CanPlay(int rule) {
    Korvo::Main::KRMain* main = Korvo::Main::KRMain::Instance;
    return main && main->ADCenter().CanPlay(rule);
}

void Play(int rule, ResultCall onResult) {
    Korvo::Main::KRMain* main = Korvo::Main::KRMain::Instance;
    if (!main) {
        if (onResult) onResult(rule, Result::Fail);
        return;
    }
    main->ADCenter().OnResult = std::move(onResult);
    main->ADCenter().Play(rule);
}

}  // namespace Korvo::Rondafel::AdGate
