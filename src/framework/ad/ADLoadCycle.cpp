/*
 * Moves an advert unit through loading and showing by two state numbers and their timers. Updates
 * drive the timeouts and requests, while the network's events set the states directly. A show
 * requested too early is remembered and started by Loaded.
 */
#include "framework/ad/ADLoadCycle.h"

namespace LumBasic::AD {

void ADLoadCycle::StartLoading() {
    loadstate = 0;
    loadTimer = ADBase::Now();
}

void ADLoadCycle::DalayLoad(float time) {
    loadstate = 0;
    loadTimer = ADBase::Now() + time;
}

void ADLoadCycle::UpdateLoading(const std::function<void()>& request) {
    float now = ADBase::Now();
    // A timeout only resets the state; the next update repeats the request. A request sent at 100
    // expires at 150.
    if (loadstate == 1 && now >= loadTimer) {
        loadstate = 0;
        loadTimer = now;
    } else if (loadstate == 0 && now >= loadTimer) {
        // The state moves before the request: a network that answers at once finds it.
        loadstate = 1;
        loadTimer = now + LoadTimeOut;
        request();
    }
}

void ADLoadCycle::UpdatePendingShow(ADBase& unit) {
    if (playstate == 1 && ADBase::Now() > playTimer) {
        playstate = 0;
        unit.SendResult(ADBase::Result::Fail);
    }
}

void ADLoadCycle::RequestShow(bool canPlay, float timeout, const std::function<void()>& show) {
    if (playstate != 0) return;
    if (canPlay) {
        playstate = 2;
        show();
    } else {
        playTimer = ADBase::Now() + timeout;
        playstate = 1;
    }
}

void ADLoadCycle::Loaded(const std::function<void()>& play) {
    loadstate = 2;
    if (playstate == 1) {
        // Cleared before the call, because RequestShow ignores a request while playstate is not 0.
        playstate = 0;
        play();
    }
}

void ADLoadCycle::LoadFailed(float retryDelay) {
    DalayLoad(retryDelay);
}

void ADLoadCycle::ShowStarted() {
    // Makes the next load due at once, while playstate still blocks a second show.
    loadstate = 0;
    loadTimer = ADBase::Now();
}

void ADLoadCycle::ShowFailed(ADBase& unit) {
    playstate = 0;
    loadstate = 0;
    loadTimer = ADBase::Now();
    unit.SendResult(ADBase::Result::Fail);
}

void ADLoadCycle::Closed(ADBase& unit, ADBase::Result r) {
    playstate = 0;
    unit.SendResult(r);
}

}  // namespace LumBasic::AD
