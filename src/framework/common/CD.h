#pragma once
// One cooldown, measured in real time since the application started.
#include <functional>

namespace LumBasic::Common {

class CD {
public:
    std::function<void()> OnCDOver;  // raised once when the cooldown runs out
    float time = 0;                  // length in seconds
    float startTime = 0;             // real time of the (re)start
    bool isOver = false;

    // Negative once the cooldown has run out.
    float LeftTime() const;
    // 1 at the start, 0 at the end, negative after; 0 for a cooldown of no length.
    float Percent() const;

    // (Re)starts with length `time`; `cur` is accepted for callers that pass it, and unused.
    void SetDate(float time, float cur);
    void Update();
};

}  // namespace LumBasic::Common
