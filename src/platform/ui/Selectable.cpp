/*
 * Decides whether a control can be used and shows its state as a tint on the target graphic.
 * Pointer events change pressed_ and retint at once. LateUpdate retints every frame, so a change
 * to the colours, the flag or a canvas group above shows without any notification.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace platform {

// Climbs from this object, so nearer groups are asked first. A group that ignores its parents ends
// the climb, but only after its own interactable flag has passed; disabled groups have no say.
bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    for (GameObject* g = gameObject(); g; g = g->parent())
        for (CanvasGroup* group : g->GetComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            if (!group->interactable) return false;
            if (group->ignoreParentGroups) return true;
        }
    return true;
}

void Selectable::Awake() {
    // A graphic assigned earlier is kept.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    // A release may not arrive while disabled, so the press is dropped here.
    pressed_ = false;
    if (targetGraphic) targetGraphic->set_tint(Color::white());
}

void Selectable::LateUpdate() {
    UpdateTint();
}

void Selectable::UpdateTint() {
    if (transition != Transition::ColorTint || !targetGraphic) return;
    // Disabled wins over pressed, so locking a control mid-press shows at once.
    Color c = !IsInteractable() ? colors.disabledColor
              : pressed_        ? colors.pressedColor
                                : colors.normalColor;
    float m = colors.colorMultiplier;
    targetGraphic->set_tint({c.r * m, c.g * m, c.b * m, c.a * m});
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
    UpdateTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    UpdateTint();
}

void Selectable::Deserialize(const Fields& f) {
    f.Get("interactable", interactable_);
    f.Get("transition", transition);
    f.Get("normalColor", colors.normalColor);
    f.Get("pressedColor", colors.pressedColor);
    f.Get("disabledColor", colors.disabledColor);
    if (f.Has("targetGraphic"))
        if (GameObject* g = f.Object("targetGraphic")) targetGraphic = g->GetComponent<Graphic>();
}

}  // namespace platform
