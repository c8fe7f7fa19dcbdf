#pragma once
// The frame's input: keyboard, mouse and touch pointers, a gamepad's left stick and
// buttons, and named axes. Code-registered virtual axes (an on-screen joystick) take
// precedence over the built-in axes of the same name:
//   "Horizontal", "Vertical"  keys A/D, W/S, arrows and the left stick, -1..1, unsmoothed
//   "Mouse X", "Mouse Y"      pointer movement of this frame in pixels times 0.1 (the
//                             mouse, or the first touch when the mouse did not move)
//   "Mouse ScrollWheel"       wheel movement of this frame times 0.1
// Positions are in screen pixels from the bottom-left corner. State lives with the
// running engine; queries without one read as idle.
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/input/InputBackend.h"
#include "platform/input/KeyCode.h"

namespace platform {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;  // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

// A named axis whose value code sets (kept by its owner; unregistering orphans it).
class VirtualAxis {
public:
    explicit VirtualAxis(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    float GetValue() const { return value_; }
    void Update(float value) { value_ = value; }

private:
    std::string name_;
    float value_ = 0;
};

class Input {
public:
    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name) { return GetAxis(name); }
    // Registering a name twice returns the axis already registered.
    static std::shared_ptr<VirtualAxis> RegisterVirtualAxis(const std::string& name);
    static void UnRegisterVirtualAxis(const std::string& name);
    static bool VirtualAxisExists(const std::string& name);
    // Sets a virtual axis, registering it first when needed.
    static void SetVirtualAxis(const std::string& name, float value);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);  // pressed this frame
    static bool GetKeyUp(KeyCode key);    // released this frame
    static bool anyKey();
    static bool anyKeyDown();

    // Buttons 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec3 mousePosition();
    static Vec2 mouseDelta();
    static Vec2 mouseScrollDelta();

    // With multi-touch off only the first finger down is reported.
    static bool multiTouchEnabled();
    static void set_multiTouchEnabled(bool enabled);
    static int touchCount();
    static Touch GetTouch(int index);  // index < touchCount()

    static bool gamepadConnected();
    static Vec2 gamepadLeftStick();  // -1..1 each, y up
    static bool GetGamepadButton(int button);

    // ---- feeding: backends and scripted input ----
    static void SetBackend(InputBackend* backend);  // nullptr: none (headless)
    static void FeedKey(KeyCode key, bool down);
    static void FeedMouseButton(int button, bool down);
    static void FeedMousePosition(Vec2 position);
    static void FeedMouseScroll(Vec2 delta);
    // Began adds a finger, Moved moves it, Ended / Canceled lift it.
    static void FeedTouch(int fingerId, TouchPhase phase, Vec2 position);
    static void FeedGamepadConnected(bool connected);
    static void FeedGamepadStick(Vec2 leftStick);
    static void FeedGamepadButton(int button, bool down);
};

}  // namespace platform
