#include "game/screens/UIJoystickArea.h"

#include "game/arena/JoystickParent.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/GamepadFocus.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(UIJoystickArea);

void UIJoystickArea::OnEnable() {
    platform::GamepadFocus::SetStickSteers(true);
}

void UIJoystickArea::OnDisable() {
    platform::GamepadFocus::SetStickSteers(false);
}

void UIJoystickArea::Start() {
    joystick_ = GetComponent<JoystickParent>();
    if (!joystick_) joystick_ = gameObject()->AddComponent<JoystickParent>();
}

void UIJoystickArea::Update() {
    if (!joystick_ || JoystickParent::isPressed_left) return;
    platform::Vec2 keys{platform::Input::GetAxisRaw("Horizontal"),
                        platform::Input::GetAxisRaw("Vertical")};
    if (keys.x != 0 || keys.y != 0)
        if (JoystickParent::onPressing) JoystickParent::onPressing(keys, joystick_->joytype);
}

void UIJoystickArea::OnPointerDown(platform::PointerEventData& e) {
    if (joystick_) joystick_->OnPointerDown(e.position);
}

void UIJoystickArea::OnDrag(platform::PointerEventData& e) {
    if (joystick_) joystick_->OnDrag(e.position);
}

void UIJoystickArea::OnPointerUp(platform::PointerEventData& e) {
    if (joystick_) joystick_->OnPointerUp(e.position);
}

}  // namespace Korvo::Rondafel
