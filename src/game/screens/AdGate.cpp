/*
 * Forwards each call to the ad center of the running shell, looked up anew every time, and gives a
 * harmless answer when there is no shell.
 */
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
        // Runs before Play returns, so a caller waiting for a result hears of the failure at once.
        if (onResult) onResult(rule, Result::Fail);
        return;
    }
    // Set before Play, so a result that comes during that call already finds its callback.
    main->ADCenter().OnResult = std::move(onResult);
    main->ADCenter().Play(rule);
}

int Observe(std::function<void(const PlayNote&)> observer) {
    Korvo::Main::KRMain* main = Korvo::Main::KRMain::Instance;
    return main ? main->ADCenter().Played.Add(std::move(observer)) : 0;
}

void StopObserving(int token) {
    // The shell may have gone first, its center with it.
    if (Korvo::Main::KRMain* main = Korvo::Main::KRMain::Instance; main && token)
        main->ADCenter().Played.Remove(token);
}

}  // namespace Korvo::Rondafel::AdGate
