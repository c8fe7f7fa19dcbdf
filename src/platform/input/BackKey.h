#pragma once
// The phone's back key on a desktop: Escape and a gamepad's B both press it. What it does
// is the running game's business; the input layer only calls the one action set here.
#include <functional>

namespace platform {

class BackKey {
public:
    // Replaces the action; an empty one makes the key do nothing.
    static void SetAction(std::function<void()> action);
    static void Press();
};

}  // namespace platform
