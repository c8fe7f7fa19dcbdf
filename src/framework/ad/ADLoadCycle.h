#pragma once
// The load-and-play cycle every network unit with a load step follows: an advert is kept
// loaded in the background (a request unanswered for LoadTimeOut seconds is repeated), and
// a show request either shows at once or waits PlayTimeOut seconds for an advert to load.
//
// loadstate: -1 created, 0 waiting to request (at loadTimer), 1 requested (gives up at
// loadTimer), 2 ready. playstate: 0 idle, 1 show pending (fails at playTimer), 2 showing.
// The SDK handlers that call into this run on the SDK's thread; they only change these
// fields and may call Play().
#include <functional>

#include "framework/ad/ADBase.h"

namespace LumBasic::AD {

class ADLoadCycle {
protected:
    static constexpr float LoadTimeOut = 50.0f;

    // OnLoad: the first request goes out on the first update.
    void StartLoading();
    void DalayLoad(float time);
    // The loading part of OnUpdate; `request` issues the network's load request.
    void UpdateLoading(const std::function<void()>& request);
    // The show part of OnUpdate for full-screen kinds: a pending show fails at playTimer.
    void UpdatePendingShow(ADBase& unit);
    // Play(): one show at a time; shows at once when `canPlay`, else waits `timeout`.
    void RequestShow(bool canPlay, float timeout, const std::function<void()>& show);

    // Standard reactions to the network's events.
    void Loaded(const std::function<void()>& play);
    void LoadFailed(float retryDelay);
    void ShowStarted();
    void ShowFailed(ADBase& unit);
    void Closed(ADBase& unit, ADBase::Result r);

    int loadstate = -1;
    int playstate = 0;
    float loadTimer = 0;
    float playTimer = 0;
};

}  // namespace LumBasic::AD
