/*
 * Passes pointer, key, text and gamepad input on to the polled Input state and to the UI.
 * Functions that take input first offer it to Replay::Input, which notes it in a recording and
 * refuses live input during a replay; the replay feeds its own events through these same
 * functions. Held keys, axes, buttons and the one visible finger share a single State, which the
 * getters read and ReleaseAll resets.
 */
#include "platform/app/InputRouter.h"

#include <map>
#include <set>

#include "platform/app/Replay.h"
#include "platform/input/BackKey.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GamepadFocus.h"

namespace platform {
namespace {

// Key names as the window and the input scripts write them ("W", "Left", "Space").
KeyCode KeyFromName(const std::string& name) {
    if (name.size() == 1) {
        char c = name[0];
        // Letter codes are the lower-case ASCII ones, so "W" and "w" both give 119.
        if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(c - 'A' + 'a');
        if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(c);
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(c);
    }
    static const std::map<std::string, KeyCode> named = {
        {"Space", KeyCode::Space},
        {"Return", KeyCode::Return},
        {"Escape", KeyCode::Escape},
        {"Backspace", KeyCode::Backspace},
        {"Tab", KeyCode::Tab},
        {"Delete", KeyCode::Delete},
        {"Left", KeyCode::LeftArrow},
        {"Right", KeyCode::RightArrow},
        {"Up", KeyCode::UpArrow},
        {"Down", KeyCode::DownArrow},
        {"Left Shift", KeyCode::LeftShift},
        {"Right Shift", KeyCode::RightShift},
        {"Left Ctrl", KeyCode::LeftControl},
        {"Right Ctrl", KeyCode::RightControl},
        {"Left Alt", KeyCode::LeftAlt},
        {"Right Alt", KeyCode::RightAlt},
    };
    auto it = named.find(name);
    // A name without a code still counts as held and still reaches the event system; only Input is
    // not told.
    return it == named.end() ? KeyCode::None : it->second;
}

// The game controller's buttons in the order of their numbers.
int ButtonIndex(const std::string& name) {
    static const char* order[] = {"a",
                                  "b",
                                  "x",
                                  "y",
                                  "back",
                                  "guide",
                                  "start",
                                  "leftstick",
                                  "rightstick",
                                  "leftshoulder",
                                  "rightshoulder",
                                  "dpup",
                                  "dpdown",
                                  "dpleft",
                                  "dpright"};
    // The position is the number Input receives, "x" being 2, so reordering the table would
    // renumber the buttons.
    for (int i = 0; i < static_cast<int>(std::size(order)); ++i)
        if (name == order[i]) return i;
    return -1;
}

struct State {
    std::set<std::string> keys;
    std::map<std::string, float> axes;
    std::set<std::string> buttons;
    // With multi-touch off the finger that went down first is the only one: the others are
    // not seen at all until it lifts.
    int onlyTouch = kNoTouch;
    // It must differ from the mouse's -1 and from touches, which count from 0.
    static constexpr int kNoTouch = -2;
};
using K = ReplayEvent::Kind;

State& S() {
    static State s;
    return s;
}

// False for a touch that multi-touch being off hides; a finger going down may become the
// one that is seen.
bool Seen(int id, bool down) {
    if (id == InputRouter::kMouse || Input::multiTouchEnabled()) return true;
    int& only = S().onlyTouch;
    // Only a finger going down can take the free place. If 0 is down and 1 follows, 1 is hidden,
    // and it stays hidden after 0 lifts until it goes down anew.
    if (only == State::kNoTouch && down) only = id;
    return only == id;
}
}  // namespace

void InputRouter::PointerDown(int id, Vec2 s) {
    // The event is noted before Seen filters it, so a recording holds hidden touches too and its
    // replay filters them again.
    if (!Replay::Input({K::PointerDown, id, 0, s.x, s.y})) return;
    if (!Seen(id, true)) return;
    if (id == kMouse) {
        Input::FeedMousePosition(s);
        Input::FeedMouseButton(0, true);
    } else {
        Input::FeedTouch(id, TouchPhase::Began, s);
    }
    EventSystem::PointerDown(id, s);
}
void InputRouter::PointerMove(int id, Vec2 s) {
    if (!Replay::Input({K::PointerMove, id, 0, s.x, s.y})) return;
    if (!Seen(id, false)) return;
    if (id == kMouse) {
        Input::FeedMousePosition(s);
    } else {
        Input::FeedTouch(id, TouchPhase::Moved, s);
    }
    EventSystem::PointerMove(id, s);
}
void InputRouter::PointerUp(int id, Vec2 s) {
    if (!Replay::Input({K::PointerUp, id, 0, s.x, s.y})) return;
    if (!Seen(id, false)) return;
    if (id == kMouse) {
        Input::FeedMousePosition(s);
        Input::FeedMouseButton(0, false);
    } else {
        Input::FeedTouch(id, TouchPhase::Ended, s);
        // The place is freed only when the visible finger lifts; a hidden one has already returned
        // above.
        if (S().onlyTouch == id) S().onlyTouch = State::kNoTouch;
    }
    EventSystem::PointerUp(id, s);
}

void InputRouter::KeyDown(const std::string& name) {
    if (!Replay::Input({K::KeyDown, 0, 0, 0, 0, name})) return;
    // A repeated press leaves the set unchanged but is still passed on below.
    S().keys.insert(name);
    if (KeyCode k = KeyFromName(name); k != KeyCode::None) Input::FeedKey(k, true);
    EventSystem::Key(name);
    if (name == "Escape") BackKey::Press();
}
void InputRouter::KeyUp(const std::string& name) {
    if (!Replay::Input({K::KeyUp, 0, 0, 0, 0, name})) return;
    S().keys.erase(name);
    if (KeyCode k = KeyFromName(name); k != KeyCode::None) Input::FeedKey(k, false);
}
void InputRouter::Text(const std::string& utf8) {
    if (!Replay::Input({K::Text, 0, 0, 0, 0, utf8})) return;
    EventSystem::TextInput(utf8);
}
void InputRouter::GamepadAxis(const std::string& axis, float value) {
    if (!Replay::Input({K::Axis, 0, 0, value, 0, axis})) return;
    // The value is stored first because the stick is fed as a pair read back from this map: LeftX
    // at 0.5 with LeftY last at -1 gives {0.5, -1}.
    S().axes[axis] = value;
    if (axis == "LeftX" || axis == "LeftY") {
        Input::FeedGamepadConnected(true);
        Input::FeedGamepadStick({GetGamepadAxis("LeftX"), GetGamepadAxis("LeftY")});
        GamepadFocus::Axis(axis, value);
    }
}
void InputRouter::GamepadButton(const std::string& button, bool down) {
    if (!Replay::Input({K::Button, down ? 1 : 0, 0, 0, 0, button})) return;
    if (down)
        S().buttons.insert(button);
    else
        S().buttons.erase(button);
    // A button missing from the table can still be polled by name here, but Input does not hear of
    // it.
    if (int i = ButtonIndex(button); i >= 0) Input::FeedGamepadButton(i, down);
    if (button == "b" && down) BackKey::Press();
    if (down) GamepadFocus::Button(button);
}

bool InputRouter::GetKey(const std::string& name) {
    return S().keys.count(name) > 0;
}
float InputRouter::GetGamepadAxis(const std::string& axis) {
    auto it = S().axes.find(axis);
    // An axis that has not moved yet reads as centred.
    return it == S().axes.end() ? 0 : it->second;
}
bool InputRouter::GetGamepadButton(const std::string& button) {
    return S().buttons.count(button) > 0;
}
void InputRouter::ReleaseAll() {
    if (!Replay::Input({K::ReleaseAll})) return;
    // Input gets a key-up for each held key while the names are still there; the reset below
    // forgets them.
    for (const std::string& k : S().keys)
        if (KeyCode code = KeyFromName(k); code != KeyCode::None) Input::FeedKey(code, false);
    // This also frees the visible finger's place, so a touch still on the screen is hidden until a
    // finger goes down again.
    S() = State{};
    Input::FeedMouseButton(0, false);
    Input::FeedGamepadStick({0, 0});
    EventSystem::CancelPointers();
}

}  // namespace platform
