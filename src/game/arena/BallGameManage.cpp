#include "game/arena/BallGameManage.h"

#include "game/GameMainBall.h"
#include "game/arena/BallConst.h"
#include "game/arena/BallData.h"
#include "game/progression/BallPlayerPrefsManage.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "shell/KRMain.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(BallGameManage);

void BallGameManage::Init(GameMainBall* module) {
    gameMainBall = module;
}

BallData* BallGameManage::ballData() {
    if (BallData* loaded = _ballData.get()) return loaded;
    platform::AssetGroup* assets = gameMainBall ? gameMainBall->Assets : nullptr;
    BallData* loaded = assets ? assets->Load<BallData>(BallConst::BallData) : nullptr;
    if (!loaded)
        platform::Log::Error(std::string("no match data record ") + BallConst::BallData +
                             " in the arena module's assets");
    _ballData = loaded;
    return loaded;
}

BallPlayerPrefsManage* BallGameManage::playerPrefsManage() {
    if (BallPlayerPrefsManage* p = _playerPrefsManage.get()) return p;
    platform::GameObject* child =
        platform::GameObject::Create("BallPlayerPrefsManage", gameObject()->transform());
    _playerPrefsManage = child->AddComponent<BallPlayerPrefsManage>();
    return _playerPrefsManage.get();
}

BallGameManage* FindBallGameManage() {
    Korvo::Main::KRMain* main = Korvo::Main::KRMain::Instance;
    if (!main) return nullptr;
    auto* module = main->DataCenter().Get<GameMainBall*>(BallConst::key);
    return module ? module->ballGameManage : nullptr;
}

}  // namespace Korvo::Rondafel
