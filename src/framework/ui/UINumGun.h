#pragma once
// A number that counts from a start to an end value over a duration of game time.
#include "framework/ui/UINumBase.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace LumBasic::UI {

class UINumGun : public platform::Component {
public:
    // A time of -1 keeps the configured duration. The number shows `start` at once.
    void SetData(int start, int end, float time = -1);
    // Starts the run.
    void GunDong();
    void Update() override;
    // Fields: "num" (object path of a number display), "time".
    void Deserialize(const platform::Fields& f) override;

    platform::Ref<UINumBase> num;
    float time = 1;
    int startValue = 0;
    int endValue = 0;
    float endTime = 0;
    bool open = false;
};

}  // namespace LumBasic::UI
