#include "platform/app/InputRouter.h"

#include <map>
#include <set>

#include "platform/ui/EventSystem.h"

namespace platform {
namespace {
struct State {
    std::set<std::string> keys;
    std::map<std::string, float> axes;
    std::set<std::string> buttons;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void InputRouter::PointerDown(int id, Vec2 s) {
    EventSystem::PointerDown(id, s);
}
void InputRouter::PointerMove(int id, Vec2 s) {
    EventSystem::PointerMove(id, s);
}
void InputRouter::PointerUp(int id, Vec2 s) {
    EventSystem::PointerUp(id, s);
}

void InputRouter::KeyDown(const std::string& name) {
    S().keys.insert(name);
    EventSystem::Key(name);
}
void InputRouter::KeyUp(const std::string& name) {
    S().keys.erase(name);
}
void InputRouter::Text(const std::string& utf8) {
    EventSystem::TextInput(utf8);
}
void InputRouter::GamepadAxis(const std::string& axis, float value) {
    S().axes[axis] = value;
}
void InputRouter::GamepadButton(const std::string& button, bool down) {
    if (down)
        S().buttons.insert(button);
    else
        S().buttons.erase(button);
}

bool InputRouter::GetKey(const std::string& name) {
    return S().keys.count(name) > 0;
}
float InputRouter::GetGamepadAxis(const std::string& axis) {
    auto it = S().axes.find(axis);
    return it == S().axes.end() ? 0 : it->second;
}
bool InputRouter::GetGamepadButton(const std::string& button) {
    return S().buttons.count(button) > 0;
}
void InputRouter::ReleaseAll() {
    S() = State{};
    EventSystem::CancelPointers();
}

}  // namespace platform
