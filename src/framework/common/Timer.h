#pragma once
// A countdown in game time (it stands still while the game's time scale is 0). Every live
// timer is stepped by the one static Update, which the owner calls once per frame; a timer
// reports each change of its remaining whole seconds and its end.
#include <string>
#include <vector>

#include "framework/common/BoundEvent.h"

namespace LumBasic::Common {

class Timer {
public:
    explicit Timer(std::string key);
    ~Timer();  // unregisters, as Dispose does
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void SetTime(float t);
    void Dispose();

    static void Update();
    static void ClearAll();
    static const std::vector<Timer*>& List() { return list; }

    const std::string& key() const { return m_key; }
    bool IsOver() const { return isOver; }

    BoundEvent<> OnOver;
    BoundEvent<int> OnSecond;

private:
    void Step();

    static inline std::vector<Timer*> list;
    std::string m_key;
    float targetTime = 0;
    bool isOver = true;
    int curSecond = -1;
};

}  // namespace LumBasic::Common
