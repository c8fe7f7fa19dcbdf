/*
 * Turns pointer events into a steering vector measured from the point of the press. OnPointerDown
 * stores that point, and OnDrag sends the offset to the axes and the hub registered in Start.
 */
#include "game/arena/JoystickParent.h"

#include "game/arena/BallGameManage.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(JoystickParent);

bool JoystickParent::held() const {
    // Each side has its own flag, so only the one matching joytype counts.
    return joytype == JoyType::LEFT ? isPressed_left : joytype == JoyType::RIGHT && isPressed_right;
}

void JoystickParent::OnPointerDown(platform::Vec2 position) {
    if (joytype == JoyType::LEFT)
        isPressed_left = true;
    else if (joytype == JoyType::RIGHT)
        isPressed_right = true;
    pressPosition = {position.x, position.y, 0};
}

void JoystickParent::OnDrag(platform::Vec2 position) {
    // Without a press pressPosition would be stale, so the drag is ignored.
    if (!held()) return;
    // The difference runs from finger to press point and is negated on output: a press at (100,
    // 100) dragged to (130, 80) sends (30, -20).
    platform::Vec2 delta{pressPosition.x - position.x, pressPosition.y - position.y};
    if (m_HorizontalVirtualAxis) m_HorizontalVirtualAxis->Update(-delta.x);
    if (m_VerticalVirtualAxis) m_VerticalVirtualAxis->Update(-delta.y);
    if (BallGameManage* hub = hub_.get())
        if (hub->onJoystickPressing) hub->onJoystickPressing({-delta.x, -delta.y}, joytype);
}

void JoystickParent::OnPointerUp(platform::Vec2) {
    if (joytype == JoyType::LEFT)
        isPressed_left = false;
    else if (joytype == JoyType::RIGHT)
        isPressed_right = false;
}

void JoystickParent::Start() {
    hub_ = FindBallGameManage();
    m_HorizontalVirtualAxis = platform::Input::RegisterVirtualAxis(horizontalAxisName);
    m_VerticalVirtualAxis = platform::Input::RegisterVirtualAxis(verticalAxisName);
}

void JoystickParent::Deserialize(const platform::Fields& f) {
    f.Get("joytype", joytype);
    f.Get("horizontalAxisName", horizontalAxisName);
    f.Get("verticalAxisName", verticalAxisName);
}

}  // namespace Korvo::Rondafel
