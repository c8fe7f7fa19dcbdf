#pragma once
// A window of the arena module, handed the module's hub when the module's window manager
// creates it (GameMainBall installs the hand-over); it never looks the hub up. Null for a
// window made some other way, and once the hub has gone.
#include "platform/core/Object.h"

namespace Korvo::Rondafel {

class BallGameManage;

class HubWindow {
public:
    BallGameManage* hub() const;
    void SetHub(BallGameManage* hub);

protected:
    ~HubWindow() = default;

private:
    platform::Ref<BallGameManage> hub_;
};

}  // namespace Korvo::Rondafel
