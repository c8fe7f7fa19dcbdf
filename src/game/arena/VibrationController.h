#pragma once
// The game's haptics component: a light impact on demand while `vibrate` is on.
#include "platform/core/Component.h"

namespace Korvo::Rondafel {

class VibrationController : public platform::Component {
public:
    static VibrationController* instance;
    bool vibrate = false;

    void Awake() override;
    void OnDestroy() override;
    void Impact();
    void Deserialize(const platform::Fields& f) override;
};

}  // namespace Korvo::Rondafel
