#pragma once
// One ball's record for the running match: seat, name, kills, size, rank, death, the pose
// it is held at while paused, its gold and the attribute sums of its three skins.
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/DateTime.h"
#include "platform/core/Math.h"

namespace Korvo::Rondafel {

class BallDataSystem : public platform::Component {
public:
    int chairID = 0;
    int killNum = 0;
    std::optional<platform::DateTime> deathTime;
    bool isDead = false;
    float diameter = 1;
    int ranking = 0;
    platform::Vec3 pos;
    platform::Quat rotate;
    float addGoldNum = 0;
    int skinGoldAddition = 0;
    int skinForceAddition = 0;
    int skinSpeedAddition = 0;
    int skinStabilizationAddition = 0;

    // The display name, resolved once: the player's stored name for seat 0, entry k of the
    // match's shuffled name list for seat k.
    const std::string& selfName();

private:
    std::string _name;
    bool named_ = false;
};

}  // namespace Korvo::Rondafel
