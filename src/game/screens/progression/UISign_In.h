#pragma once
// The sign-in window: the calendar (SignView), the gold display the sign-in gold flies to,
// and the buttons that close the window.
#include <vector>

#include "framework/ui/UIBase.h"
#include "platform/core/Object.h"

namespace platform {
class Button;
}

namespace Korvo::Rondafel {

class GoldManage;

class UISign_In : public LumBasic::UI::UIBase {
public:
    std::vector<platform::Ref<platform::Button>> closeBtns;
    platform::Ref<GoldManage> goldManage;

    void Awake() override;
    void Start() override;
    void Deserialize(const platform::Fields& fields) override;
};

}  // namespace Korvo::Rondafel
