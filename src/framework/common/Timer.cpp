/*
 * Timers enter the shared list on construction but stay idle until SetTime arms them. Update then
 * steps the listed ones, and each compares the game clock with its stored end time.
 */
#include "framework/common/Timer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"

namespace LumBasic::Common {

Timer::Timer(std::string key) : m_key(std::move(key)) {
    list.push_back(this);
}

Timer::~Timer() {
    Dispose();
}

void Timer::SetTime(float t) {
    isOver = false;
    targetTime = platform::Time::time() + t;
}

void Timer::Dispose() {
    std::erase(list, this);
}

void Timer::ClearAll() {
    list.clear();
}

void Timer::Update() {
    // A handler may create or dispose of timers: step a snapshot, skipping the disposed.
    std::vector<Timer*> snapshot = list;
    for (Timer* t : snapshot)
        if (std::find(list.begin(), list.end(), t) != list.end()) t->Step();
}

void Timer::Step() {
    if (isOver) return;
    float now = platform::Time::time();
    float left = targetTime - now;
    // Rounding up makes 2.3 seconds left count as 3, so 0 is reached only when no time remains,
    // ahead of the OnOver check.
    int seconds = left < 0 ? 0 : static_cast<int>(std::ceil(left));
    if (seconds != curSecond) {
        curSecond = seconds;
        OnSecond.Invoke(curSecond);
    }
    if (now >= targetTime) {
        isOver = true;
        OnOver.Invoke();
    }
}

}  // namespace LumBasic::Common
