#pragma once
// The lower part of the match screen as the joystick: a press anywhere there and a drag
// steer the player's ball; the keyboard (WASD, arrows) and a gamepad's left stick feed the
// same steering path while held.
#include "platform/core/Component.h"
#include "platform/ui/EventHandlers.h"

namespace Korvo::Rondafel {

class JoystickParent;

class UIJoystickArea : public platform::Component,
                       public platform::IPointerDownHandler,
                       public platform::IDragHandler,
                       public platform::IPointerUpHandler {
public:
    void Start() override;
    void Update() override;
    // While the joystick area is on screen the gamepad's stick steers, not the menu focus.
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(platform::PointerEventData& e) override;
    void OnDrag(platform::PointerEventData& e) override;
    void OnPointerUp(platform::PointerEventData& e) override;

private:
    JoystickParent* joystick_ = nullptr;
};

}  // namespace Korvo::Rondafel
