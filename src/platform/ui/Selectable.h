#pragma once
// Base of the controls a pointer presses: interactable (and not locked by a canvas group
// above), and a colour tint on the target graphic for normal, pressed and disabled.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"

namespace platform {

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class Transition { None = 0, ColorTint = 1 };
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void set_interactable(bool v) { interactable_ = v; }
    // Interactable itself and under no canvas group that forbids it.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void Deserialize(const Fields& f) override;

protected:
    void UpdateTint();
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace platform
