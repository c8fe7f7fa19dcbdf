/*
 * Collects fed input events and turns them into one consistent snapshot per frame. The Feed
 * methods only append to a queue; Tick drains it at the start of the frame, applies the events in
 * the order they arrived and works out edges, movement and touch phases. The queries then read
 * that snapshot, so their answers stay the same until the next Tick. Everything hangs on one
 * InputSystem reached through State, and without an engine feeds are dropped.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/EngineService.h"

namespace platform {
namespace {

constexpr float kPointerAxisScale = 0.1f;
constexpr int kMouseButtons = 3;
constexpr int kGamepadButtons = 32;

struct KeyEvent {
    KeyCode key;
    bool down;
};
struct ButtonEvent {
    int button;
    bool down;
};
struct MoveEvent {
    Vec2 position;
};
struct ScrollEvent {
    Vec2 delta;
};
struct TouchEvent {
    int finger;
    TouchPhase phase;
    Vec2 position;
};
struct PadButtonEvent {
    int button;
    bool down;
};
struct StickEvent {
    Vec2 stick;
};
struct PadEvent {
    bool connected;
};
using Event = std::variant<KeyEvent, ButtonEvent, MoveEvent, ScrollEvent, TouchEvent,
                           PadButtonEvent, StickEvent, PadEvent>;

// Held state plus this frame's edges for a set of switches.
struct Switches {
    std::unordered_set<int> held, down, up;
    void Clear() {
        down.clear();
        up.clear();
    }
    // Edges come only from real changes: insert and erase tell whether the id changed state, so a
    // repeated "down" from key auto-repeat gives no second edge. A press and release within one
    // frame leaves the id in both down and up but not in held, so the short tap is still seen.
    void Set(int id, bool on) {
        if (on && held.insert(id).second) down.insert(id);
        if (!on && held.erase(id)) up.insert(id);
    }
};

// The running engine's input. Events queue up between frames and are settled at the
// start of the next frame's Input phase.
class InputSystem {
public:
    static constexpr FramePhase kPhase = FramePhase::Input;
    static constexpr int kOrder = -1000;  // before anything that reads the frame's input

    void Tick() {
        // Polled before the queue is drained, so whatever the backend feeds from Poll counts for
        // this frame and not the next.
        if (backend) backend->Poll();
        keys.Clear();
        mouse.Clear();
        pad.Clear();
        scroll = {};
        Vec2 mouseStart = mousePos;
        // A lifted finger stays in the list for the one frame that reports its Ended or Canceled
        // phase, and goes here at the start of the next.
        std::erase_if(touches, [](const Touch& t) {
            return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        });
        // Fingers with no event this frame keep these values; Apply overwrites them for the
        // others.
        for (Touch& t : touches) {
            t.phase = TouchPhase::Stationary;
            t.deltaPosition = {};
        }
        // The batch is taken out first, so the loop runs over a vector that nothing appends to.
        // The clear puts the moved-from queue into a known state.
        auto events = std::move(queue);
        queue.clear();
        for (const Event& e : events)
            std::visit([this](const auto& ev) { Apply(ev); }, e);
        // The net movement of the frame: moves from 10 to 15 and back to 12 give 2.
        mouseMove = mousePos - mouseStart;
    }

    void Apply(const KeyEvent& e) { keys.Set(static_cast<int>(e.key), e.down); }
    void Apply(const ButtonEvent& e) { mouse.Set(e.button, e.down); }
    void Apply(const MoveEvent& e) { mousePos = e.position; }
    void Apply(const ScrollEvent& e) { scroll += e.delta; }
    void Apply(const PadButtonEvent& e) { pad.Set(e.button, e.down); }
    void Apply(const StickEvent& e) { stick = e.stick; }
    void Apply(const PadEvent& e) {
        padConnected = e.connected;
        if (!e.connected) {
            stick = {};
            // Runs over a copy, because Set erases from pad.held and would invalidate the
            // iterator. Without these releases a button held while the pad is unplugged would stay
            // held.
            for (int b : std::vector<int>(pad.held.begin(), pad.held.end()))
                pad.Set(b, false);
        }
    }
    void Apply(const TouchEvent& e) {
        auto it = std::find_if(touches.begin(), touches.end(),
                               [&](const Touch& t) { return t.fingerId == e.finger; });
        if (e.phase == TouchPhase::Began) {
            if (it != touches.end()) return;  // already down
            Touch t;
            t.fingerId = e.finger;
            t.position = e.position;
            t.phase = TouchPhase::Began;
            touches.push_back(t);
            return;
        }
        if (it == touches.end()) return;  // a finger we never saw go down
        // Adds up over the frame's events: a finger going from 0 to 3 to 5 ends with a delta of 5.
        it->deltaPosition += e.position - it->position;
        it->position = e.position;
        if (e.phase == TouchPhase::Moved || e.phase == TouchPhase::Stationary) {
            // Began outlasts moves in the same frame, or the game would miss the start of the
            // touch; the position and delta are updated all the same.
            if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        } else {
            it->phase = e.phase;
        }
    }

    // Other fingers are still tracked while multi-touch is off, just not listed. The pointers lead
    // into touches and hold only until that vector changes, so use them at once.
    std::vector<const Touch*> Visible() const {
        std::vector<const Touch*> out;
        for (const Touch& t : touches) {
            out.push_back(&t);
            if (!multiTouch) break;
        }
        return out;
    }

    InputBackend* backend = nullptr;
    std::vector<Event> queue;
    Switches keys, mouse, pad;
    Vec2 mousePos, mouseMove, scroll, stick;
    bool padConnected = false;
    bool multiTouch = true;
    std::vector<Touch> touches;  // in the order the fingers went down
    std::unordered_map<std::string, std::shared_ptr<VirtualAxis>> axes;
};

// The public methods reach the input state through here and must handle null, which means that no
// engine exists.
InputSystem* State() {
    return Engine::Exists() ? &EngineService<InputSystem>::Get() : nullptr;
}

void Queue(Event e) {
    if (InputSystem* s = State()) s->queue.push_back(e);
}

// Two keys for the same direction count once, and opposite keys cancel out. With the stick at 0.4,
// D alone gives 1.4, clamped to 1, while A and D together leave 0.4.
float KeyAxis(const InputSystem& s, KeyCode plusA, KeyCode plusB, KeyCode minusA, KeyCode minusB,
              float stick) {
    auto held = [&](KeyCode k) { return s.keys.held.count(static_cast<int>(k)) > 0; };
    float v = stick;
    if (held(plusA) || held(plusB)) v += 1;
    if (held(minusA) || held(minusB)) v -= 1;
    return std::clamp(v, -1.0f, 1.0f);
}

}  // namespace

float Input::GetAxis(const std::string& name) {
    InputSystem* s = State();
    if (!s) return 0;
    if (auto it = s->axes.find(name); it != s->axes.end()) return it->second->GetValue();
    if (name == "Horizontal")
        return KeyAxis(*s, KeyCode::D, KeyCode::RightArrow, KeyCode::A, KeyCode::LeftArrow,
                       s->stick.x);
    if (name == "Vertical")
        return KeyAxis(*s, KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow,
                       s->stick.y);
    if (name == "Mouse X" || name == "Mouse Y") {
        Vec2 d = s->mouseMove;
        // Only a mouse that did not move at all lets the first visible finger stand in. A movement
        // of 30 pixels gives 3.0 after scaling.
        if (d == Vec2{}) {
            auto visible = s->Visible();
            if (!visible.empty()) d = visible.front()->deltaPosition;
        }
        return (name == "Mouse X" ? d.x : d.y) * kPointerAxisScale;
    }
    if (name == "Mouse ScrollWheel") return s->scroll.y * kPointerAxisScale;
    // Remembers the names already reported, so an axis that is read each frame logs its warning
    // once.
    static std::unordered_set<std::string> reported;
    if (reported.insert(name).second) Log::Warning("Input axis \"" + name + "\" is not set up");
    return 0;
}

std::shared_ptr<VirtualAxis> Input::RegisterVirtualAxis(const std::string& name) {
    InputSystem* s = State();
    // Without an engine the caller still gets a usable axis, never null, but it is not registered
    // and GetAxis will not see it.
    if (!s) return std::make_shared<VirtualAxis>(name);
    auto& slot = s->axes[name];
    if (!slot) slot = std::make_shared<VirtualAxis>(name);
    return slot;
}

void Input::UnRegisterVirtualAxis(const std::string& name) {
    if (InputSystem* s = State()) s->axes.erase(name);
}

bool Input::VirtualAxisExists(const std::string& name) {
    InputSystem* s = State();
    return s && s->axes.count(name);
}

void Input::SetVirtualAxis(const std::string& name, float value) {
    RegisterVirtualAxis(name)->Update(value);
}

bool Input::GetKey(KeyCode key) {
    InputSystem* s = State();
    return s && s->keys.held.count(static_cast<int>(key));
}
bool Input::GetKeyDown(KeyCode key) {
    InputSystem* s = State();
    return s && s->keys.down.count(static_cast<int>(key));
}
bool Input::GetKeyUp(KeyCode key) {
    InputSystem* s = State();
    return s && s->keys.up.count(static_cast<int>(key));
}
bool Input::anyKey() {
    InputSystem* s = State();
    // Mouse buttons count as keys here; touches and gamepad buttons do not.
    return s && (!s->keys.held.empty() || !s->mouse.held.empty());
}
bool Input::anyKeyDown() {
    InputSystem* s = State();
    return s && (!s->keys.down.empty() || !s->mouse.down.empty());
}

bool Input::GetMouseButton(int b) {
    InputSystem* s = State();
    return s && s->mouse.held.count(b);
}
bool Input::GetMouseButtonDown(int b) {
    InputSystem* s = State();
    return s && s->mouse.down.count(b);
}
bool Input::GetMouseButtonUp(int b) {
    InputSystem* s = State();
    return s && s->mouse.up.count(b);
}
Vec3 Input::mousePosition() {
    InputSystem* s = State();
    return s ? Vec3{s->mousePos.x, s->mousePos.y, 0} : Vec3{};
}
Vec2 Input::mouseDelta() {
    InputSystem* s = State();
    return s ? s->mouseMove : Vec2{};
}
Vec2 Input::mouseScrollDelta() {
    InputSystem* s = State();
    return s ? s->scroll : Vec2{};
}

bool Input::multiTouchEnabled() {
    InputSystem* s = State();
    return !s || s->multiTouch;
}
void Input::set_multiTouchEnabled(bool enabled) {
    if (InputSystem* s = State()) s->multiTouch = enabled;
}
int Input::touchCount() {
    InputSystem* s = State();
    return s ? static_cast<int>(s->Visible().size()) : 0;
}
Touch Input::GetTouch(int index) {
    InputSystem* s = State();
    if (!s) return {};
    auto visible = s->Visible();
    // Visible is what counts, so with multi-touch off only index 0 can be valid. A bad index is
    // logged and gives a default Touch.
    if (index < 0 || index >= static_cast<int>(visible.size())) {
        Log::Error(fmt::format("GetTouch({}) with {} touches", index, visible.size()));
        return {};
    }
    return *visible[index];
}

bool Input::gamepadConnected() {
    InputSystem* s = State();
    return s && s->padConnected;
}
Vec2 Input::gamepadLeftStick() {
    InputSystem* s = State();
    return s ? s->stick : Vec2{};
}
bool Input::GetGamepadButton(int b) {
    InputSystem* s = State();
    return s && s->pad.held.count(b);
}

void Input::SetBackend(InputBackend* backend) {
    // The pointer is kept but not owned, and Tick calls through it each frame, so unset it with
    // nullptr before the backend is destroyed.
    if (InputSystem* s = State()) s->backend = backend;
}
void Input::FeedKey(KeyCode key, bool down) {
    Queue(KeyEvent{key, down});
}
void Input::FeedMouseButton(int button, bool down) {
    // Buttons outside 0 to 2 are dropped before they reach the queue.
    if (button < 0 || button >= kMouseButtons) return;
    Queue(ButtonEvent{button, down});
}
void Input::FeedMousePosition(Vec2 p) {
    Queue(MoveEvent{p});
}
void Input::FeedMouseScroll(Vec2 d) {
    Queue(ScrollEvent{d});
}
void Input::FeedTouch(int fingerId, TouchPhase phase, Vec2 p) {
    Queue(TouchEvent{fingerId, phase, p});
}
void Input::FeedGamepadConnected(bool connected) {
    Queue(PadEvent{connected});
}
void Input::FeedGamepadStick(Vec2 s) {
    // Each axis is clamped by itself: (1.2, -0.5) becomes (1, -0.5), and a corner may still be
    // longer than 1.
    Queue(StickEvent{{std::clamp(s.x, -1.0f, 1.0f), std::clamp(s.y, -1.0f, 1.0f)}});
}
void Input::FeedGamepadButton(int button, bool down) {
    if (button < 0 || button >= kGamepadButtons) return;
    Queue(PadButtonEvent{button, down});
}

}  // namespace platform
