#pragma once
// Where input comes from. A backend (the SDL window's, a scripted feed) turns its events
// into Input::Feed... calls, either whenever it receives them or from Poll(), which the
// engine calls at the start of every frame before the frame's input is settled.
// Everything fed between two frames becomes that next frame's input: its key and button
// edges (GetKeyDown/Up), pointer movement ("Mouse X") and touch phases.
//
// A backend that reports touches should not also report the mouse events the operating
// system synthesises from them (SDL: SDL_HINT_TOUCH_MOUSE_EVENTS "0"), or a finger counts
// twice.
namespace platform {

class InputBackend {
public:
    virtual ~InputBackend() = default;
    virtual void Poll() = 0;
};

}  // namespace platform
