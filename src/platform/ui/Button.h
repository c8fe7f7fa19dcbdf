#pragma once
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace platform {

// Calls its click listeners when pressed and released over it while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;
    void OnPointerClick(PointerEventData& e) override;
};

class ToggleGroup;

// A switch: each click flips isOn (a toggle in a group that forbids switching all off
// stays on), showing its check graphic while on and telling its listeners of changes.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    UIEvent<bool> onValueChanged;
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void set_isOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* group() const;
    void set_group(ToggleGroup* g);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerClick(PointerEventData& e) override;
    void Deserialize(const Fields& f) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    bool isOn_ = true;
    Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    void Deserialize(const Fields& f) override;

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyToggleOn(Toggle* t, bool notify);
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace platform
