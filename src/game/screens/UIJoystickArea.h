#pragma once
// The match screen as the joystick: wherever a finger lands (and no button covers), a base
// appears under it and a knob follows the drag, held within the base's rim; both fade out
// when the finger lifts. The press and the drag steer the player's ball; the keyboard
// (WASD, arrows) and a gamepad's left stick feed the same steering path while held.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/EventHandlers.h"

namespace platform {
class CanvasGroup;
class RectTransform;
}  // namespace platform

namespace Korvo::Rondafel {

class JoystickParent;

class UIJoystickArea : public platform::Component,
                       public platform::IPointerDownHandler,
                       public platform::IDragHandler,
                       public platform::IPointerUpHandler {
public:
    // Authored: the group holding the base and the knob (faded as one), the base, the knob.
    platform::Ref<platform::CanvasGroup> stick;
    platform::Ref<platform::RectTransform> stickBase;
    platform::Ref<platform::RectTransform> stickKnob;
    static constexpr float kFadeSeconds = 0.25f;

    void Start() override;
    void Update() override;
    // While the joystick area is on screen the gamepad's stick steers, not the menu focus.
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(platform::PointerEventData& e) override;
    void OnDrag(platform::PointerEventData& e) override;
    void OnPointerUp(platform::PointerEventData& e) override;
    void Deserialize(const platform::Fields& f) override;

    // The knob's offset from the press for a drag by `delta`: the drag itself, cut back to
    // the base's rim.
    static platform::Vec2 KnobOffset(platform::Vec2 delta, float radius);

private:
    void PlaceKnob(platform::Vec2 screen);

    JoystickParent* joystick_ = nullptr;
    platform::Vec2 press_;
    bool shown_ = false;
};

}  // namespace Korvo::Rondafel
