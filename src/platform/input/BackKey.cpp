#include "platform/input/BackKey.h"

#include <utility>

namespace platform {
namespace {
std::function<void()>& Action() {
    static std::function<void()> action;
    return action;
}
}  // namespace

void BackKey::SetAction(std::function<void()> action) {
    Action() = std::move(action);
}

void BackKey::Press() {
    // A copy: the action may replace itself (a module that unloads).
    if (auto action = Action()) action();
}

}  // namespace platform
