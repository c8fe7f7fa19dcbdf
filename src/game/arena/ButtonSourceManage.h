#pragma once
// Click sounds for a whole window: every button below it (inactive ones included) plays
// the button sound when clicked, every toggle when it switches on.
#include "platform/core/Component.h"

namespace Korvo::Rondafel {

class ButtonSourceManage : public platform::Component {
public:
    void Start() override;
};

}  // namespace Korvo::Rondafel
