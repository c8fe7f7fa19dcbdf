#pragma once
// A loading cover for the arena module: the game's loading picture over the whole screen,
// above every other window, swallowing touches until it is closed.
#include "framework/ui/UIBase.h"

namespace Korvo::Rondafel {

class UIBallLoading : public LumBasic::UI::UIBase {
public:
    LumBasic::UI::UIType uiType() const override { return LumBasic::UI::UIType::TopUI; }
};

}  // namespace Korvo::Rondafel
