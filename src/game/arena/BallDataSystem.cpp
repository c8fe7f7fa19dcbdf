#include "game/arena/BallDataSystem.h"

#include "game/arena/BallGameManage.h"
#include "game/progression/BallPlayerPrefsManage.h"
#include "platform/core/ComponentRegistry.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(BallDataSystem);

const std::string& BallDataSystem::selfName() {
    if (named_) return _name;
    BallGameManage* manage = FindBallGameManage();
    if (!manage) return _name;  // not cached: the hub may come later
    if (chairID == 0) {
        _name = manage->playerPrefsManage()->nowSelfName();
    } else {
        const std::vector<std::string>& names = manage->names();
        // The names resource holds at least a name per seat; a short one leaves a seat
        // unnamed rather than reading past its end.
        if (chairID < static_cast<int>(names.size())) _name = names[chairID];
    }
    named_ = true;
    return _name;
}

}  // namespace Korvo::Rondafel
