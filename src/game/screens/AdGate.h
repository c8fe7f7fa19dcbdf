#pragma once
// The screens' one door to the ad center. Until the ad center joins the game, every rule
// answers as an ad center without rules does: nothing can play, so the video buttons stay
// hidden, and a request to play reports Fail at once.
#include <functional>

namespace Korvo::Rondafel::AdGate {

enum class Result { Success = 0, Fail = 1 };
using ResultCall = std::function<void(int id, Result result)>;

bool CanPlay(int rule);
// Sets the single result callback and plays the rule.
void Play(int rule, ResultCall onResult);

}  // namespace Korvo::Rondafel::AdGate
