#pragma once
// The on-screen joystick: a screen area that turns a press and a drag into a steering
// vector in screen pixels (not clamped, not normalised), written to two virtual axes and
// handed to the hub's joystick listeners (the player's ball).
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace Korvo::Rondafel {

class BallGameManage;

enum class JoyType { LEFT = 0, RIGHT = 1 };

class JoystickParent : public platform::Component {
public:
    platform::Vec3 pressPosition;
    JoyType joytype = JoyType::LEFT;
    std::string horizontalAxisName = "Horizontal1";
    std::string verticalAxisName = "Vertical1";
    // Registered under the two names when the joystick starts.
    std::shared_ptr<platform::VirtualAxis> m_HorizontalVirtualAxis;
    std::shared_ptr<platform::VirtualAxis> m_VerticalVirtualAxis;

    // Whether a finger holds this joystick, by the side it steers.
    bool isPressed_left = false;
    bool isPressed_right = false;

    // Pointer events in screen pixels, as the UI's event system delivers them.
    void OnPointerDown(platform::Vec2 position);
    void OnDrag(platform::Vec2 position);
    void OnPointerUp(platform::Vec2 position);

    void Start() override;
    void Deserialize(const platform::Fields& fields) override;

private:
    bool held() const;
    // The hub of the module whose HUD holds the joystick, found when it starts.
    platform::Ref<BallGameManage> hub_;
};

}  // namespace Korvo::Rondafel
