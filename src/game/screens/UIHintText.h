#pragma once
// A short floating message: the text on the window's root jumps up, glides further up
// while it fades, and the window removes itself after two seconds.
#include "framework/ui/UIBase.h"

namespace Korvo::Rondafel {

class UIHintText : public LumBasic::UI::UIBase {
public:
    enum class HintTextEnum { NewWorkError = 0, GoldInsufficient = 1, SaveFailed = 2 };
    // Set by the opener right after creating the window, before it starts.
    HintTextEnum hintTextEnum = HintTextEnum::NewWorkError;

    LumBasic::UI::UIType uiType() const override { return LumBasic::UI::UIType::TopUI; }
    void Start() override;
    static const char* Message(HintTextEnum kind);
    // Opens the module's one hint window with this message (an open one is shown again).
    static void Show(HintTextEnum kind);
};

}  // namespace Korvo::Rondafel
