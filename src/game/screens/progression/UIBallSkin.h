#pragma once
// The skin window: the tabs and entries of SkinInterfaceManage inside a panel, a close
// button, the dark area around the panel that closes it too, and the help button.
#include "framework/ui/UIBase.h"
#include "platform/core/Object.h"

namespace platform {
class Button;
}

namespace Korvo::Rondafel {

class UIBallSkin : public LumBasic::UI::UIBase {
public:
    platform::Ref<platform::Button> hintBtn, closeBtn, shadowBtn;

    LumBasic::UI::UIType uiType() const override { return LumBasic::UI::UIType::TopUI; }
    void Start() override;
    void Deserialize(const platform::Fields& fields) override;
};

}  // namespace Korvo::Rondafel
