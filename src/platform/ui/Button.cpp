/*
 * Turns clicks into button events and toggle changes, and keeps the toggles of a group exclusive.
 * Changes to a toggle go through Toggle::Set, which stores the state, has the group switch the
 * others off and then tells the listeners. Toggles join their group when enabled and leave it when
 * disabled, so a group rules only over those registered at the time.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace platform {

PLATFORM_COMPONENT(Button);
PLATFORM_COMPONENT(Toggle);
PLATFORM_COMPONENT(ToggleGroup);

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

ToggleGroup* Toggle::group() const {
    return group_.get();
}

void Toggle::set_group(ToggleGroup* g) {
    if (group_) group_->Unregister(this);
    group_ = g;
    // An inactive toggle just remembers the group; OnEnable registers it later.
    if (g && isActiveAndEnabled()) {
        g->Register(this);
        if (isOn_) g->NotifyToggleOn(this, true);
    }
}

void Toggle::OnEnable() {
    if (group_) {
        group_->Register(this);
        // Enabling a toggle that is on switches the others off without telling listeners, so the
        // last one enabled wins.
        if (isOn_) group_->NotifyToggleOn(this, false);
    }
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (group_) group_->Unregister(this);
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    if (graphic) graphic->set_enabled(isOn_);
}

void Toggle::Set(bool on, bool notify) {
    // Setting the present value again calls no listener.
    if (isOn_ == on) return;
    // The last toggle on in a group that must keep one on stays on.
    if (!on && group_ && group_->isActiveAndEnabled() && !group_->allowSwitchOff &&
        isActiveAndEnabled()) {
        bool othersOn = false;
        for (Toggle* t : group_->ActiveToggles())
            if (t != this) othersOn = true;
        if (!othersOn) return;
    }
    // Stored before anyone is told, so listeners see the new state. With A on and B clicked, A's
    // listeners get false first, then B's get true.
    isOn_ = on;
    if (graphic) graphic->set_enabled(on);
    if (on && group_) group_->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) set_isOn(!isOn_);
}

void Toggle::Deserialize(const Fields& f) {
    Selectable::Deserialize(f);
    // Written directly, so loading neither calls listeners nor touches the group; LateUpdate
    // brings the graphic in line.
    f.Get("isOn", isOn_);
    if (f.Has("graphic"))
        if (GameObject* g = f.Object("graphic")) graphic = g->GetComponent<Graphic>();
    if (f.Has("group"))
        if (GameObject* g = f.Object("group")) group_ = g->GetComponent<ToggleGroup>();
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& t : toggles_)
        if (t && t->isOn()) out.push_back(t.get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool keep = allowSwitchOff;
    // Lifted for the loop, or the last toggle on would refuse to go off.
    allowSwitchOff = true;
    // Iterates a copy, because listeners may enable or disable toggles and so change the list.
    for (auto& t : std::vector<Ref<Toggle>>(toggles_))
        if (t) t->Set(false, notify);
    allowSwitchOff = keep;
}

void ToggleGroup::Register(Toggle* t) {
    for (auto& r : toggles_)
        if (r.get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    // Drops refs to destroyed toggles along the way.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    bool keep = allowSwitchOff;
    // Matters when `on` is not registered, as while disabled: ActiveToggles would not list it, and
    // the last other toggle would stay on.
    allowSwitchOff = true;
    for (auto& t : std::vector<Ref<Toggle>>(toggles_))
        if (t && t.get() != on) t->Set(false, notify);
    allowSwitchOff = keep;
}

void ToggleGroup::Deserialize(const Fields& f) {
    f.Get("allowSwitchOff", allowSwitchOff);
}

}  // namespace platform
