/*
 * Turns touches, keys and the gamepad stick into steering and draws the on-screen stick. Pointer
 * events go first to the JoystickParent on the same object, then move the base and knob. Update
 * handles what has no event: the fade after release, and axis input, which goes straight to the
 * hub's onJoystickPressing. The press position links the handlers, since each drag is measured
 * from it.
 */
#include "game/screens/UIJoystickArea.h"

#include <algorithm>

#include "game/arena/BallGameManage.h"
#include "game/arena/JoystickParent.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GamepadFocus.h"
#include "platform/ui/UILayout.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(UIJoystickArea);

void UIJoystickArea::OnEnable() {
    platform::GamepadFocus::SetStickSteers(true);
}

void UIJoystickArea::OnDisable() {
    platform::GamepadFocus::SetStickSteers(false);
}

void UIJoystickArea::Deserialize(const platform::Fields& f) {
    stick = f.Component<platform::CanvasGroup>("stick");
    if (platform::GameObject* g = f.Object("stickBase"))
        stickBase = static_cast<platform::RectTransform*>(g->transform());
    if (platform::GameObject* g = f.Object("stickKnob"))
        stickKnob = static_cast<platform::RectTransform*>(g->transform());
}

void UIJoystickArea::Start() {
    joystick_ = GetComponent<JoystickParent>();
    if (!joystick_) joystick_ = gameObject()->AddComponent<JoystickParent>();
    if (stick) {
        stick->set_alpha(0);
        // The stick only shows: the area under it keeps every touch.
        stick->blocksRaycasts = false;
    }
}

void UIJoystickArea::Update() {
    // Runs only after release. Each frame takes off its share of kFadeSeconds: at 0.05 s a frame
    // alpha drops by 0.2, so a full stick is gone in about five frames. Unscaled time keeps the
    // fade independent of the game's time scale.
    if (stick && !shown_ && stick->alpha() > 0)
        stick->set_alpha(stick->alpha() - platform::Time::unscaledDeltaTime() / kFadeSeconds);
    // A held touch wins: keys are ignored while the joystick is pressed.
    if (!joystick_ || joystick_->isPressed_left) return;
    platform::Vec2 keys{platform::Input::GetAxisRaw("Horizontal"),
                        platform::Input::GetAxisRaw("Vertical")};
    if (keys.x != 0 || keys.y != 0)
        if (BallGameManage* hub = FindBallGameManage())
            if (hub->onJoystickPressing) hub->onJoystickPressing(keys, joystick_->joytype);
}

// A drag of (30, 40) with radius 25 has length 50, so it is scaled by 0.5 to (15, 20), keeping its
// direction. The second length test prevents a division by zero if the radius were negative.
platform::Vec2 UIJoystickArea::KnobOffset(platform::Vec2 delta, float radius) {
    float length = delta.magnitude();
    return length > radius && length > 0 ? delta * (radius / length) : delta;
}

void UIJoystickArea::PlaceKnob(platform::Vec2 screen) {
    if (!stickBase || !stickKnob) return;
    float radius = platform::UILayout::ScreenRect(*stickBase).width * 0.5f;
    platform::UILayout::SetScreenPosition(*stickKnob, press_ + KnobOffset(screen - press_, radius));
}

void UIJoystickArea::OnPointerDown(platform::PointerEventData& e) {
    if (joystick_) joystick_->OnPointerDown(e.position);
    // Must be set before PlaceKnob, which measures from it; the knob then starts centred on the
    // base.
    press_ = e.position;
    shown_ = true;
    if (stick) stick->set_alpha(1);
    if (stickBase) platform::UILayout::SetScreenPosition(*stickBase, press_);
    PlaceKnob(press_);
}

void UIJoystickArea::OnDrag(platform::PointerEventData& e) {
    if (joystick_) joystick_->OnDrag(e.position);
    if (shown_) PlaceKnob(e.position);
}

void UIJoystickArea::OnPointerUp(platform::PointerEventData& e) {
    if (joystick_) joystick_->OnPointerUp(e.position);
    // Only clears the flag; Update does the fading.
    shown_ = false;
}

}  // namespace Korvo::Rondafel
