#pragma once
// The screens' one door to the shell's ad center: whether a rule can play now, and playing
// it with the single result callback set. Without a running shell nothing can play.
#include <functional>

#include "framework/ad/ADBase.h"
#include "framework/ad/ADCenter.h"

namespace Korvo::Rondafel::AdGate {

using Result = LumBasic::AD::ADBase::Result;
using ResultCall = std::function<void(int id, Result result)>;
using PlayNote = LumBasic::AD::ADCenter::PlayNote;

bool CanPlay(int rule);
// Sets the ad center's result callback and plays the rule.
void Play(int rule, ResultCall onResult);
// Hears every advert the rules play (start and result); 0 without a running shell.
int Observe(std::function<void(const PlayNote&)> observer);
void StopObserving(int token);

}  // namespace Korvo::Rondafel::AdGate
