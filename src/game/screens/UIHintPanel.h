#pragma once
// The help page of the game: a static panel with a close button.
#include "framework/ui/UIBase.h"
#include "platform/core/Object.h"

namespace platform {
class Button;
}

namespace Korvo::Rondafel {

class UIHintPanel : public LumBasic::UI::UIBase {
public:
    platform::Ref<platform::Button> closeBtn;

    LumBasic::UI::UIType uiType() const override { return LumBasic::UI::UIType::TopUI; }
    void Start() override;
    void Deserialize(const platform::Fields& fields) override;
};

}  // namespace Korvo::Rondafel
