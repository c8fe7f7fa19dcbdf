#pragma once
// Tells the player on screen when the save store refuses writes: the floating hint shows
// when progress first fails to reach the disk, and again every half minute while it still
// has not (the store keeps the values in memory and retries them).
#include "platform/core/Component.h"

namespace Korvo::Rondafel {

class SaveFailureNotice : public platform::Component {
public:
    static constexpr double kRepeatSeconds = 30;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    int shown() const { return shown_; }

private:
    void Show();

    int token_ = 0;
    int shown_ = 0;
    double lastShown_ = 0;
};

}  // namespace Korvo::Rondafel
