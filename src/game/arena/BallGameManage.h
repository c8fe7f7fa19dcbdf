#pragma once
// The arena game's hub, created by the module's initialisation and living as long as the
// module. It creates the game's managers on first use; for now the tuning record and the
// player's save data (the match's state and managers join with the match).
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Korvo::Rondafel {

class BallData;
class BallPlayerPrefsManage;
class GameMainBall;

class BallGameManage : public platform::Component {
public:
    void Init(GameMainBall* module);

    // BallConst::BallData from the module's asset group, loaded once; null when it is
    // missing or of another type (logged).
    BallData* ballData();
    // The save data on the child object "BallPlayerPrefsManage", created on first use.
    BallPlayerPrefsManage* playerPrefsManage();

    GameMainBall* gameMainBall = nullptr;

private:
    platform::Ref<BallData> _ballData;
    platform::Ref<BallPlayerPrefsManage> _playerPrefsManage;
};

// The hub as every arena and screen component reaches it: through the module registered in
// the shell's data center under BallConst::key. Null while the arena module is not running.
BallGameManage* FindBallGameManage();

}  // namespace Korvo::Rondafel
