#include "shell/KRMain.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "shell/LogHelper.h"

namespace Korvo::Main {

PLATFORM_COMPONENT(KRMain);

void KRMain::Awake() {
    Instance = this;
    gameObject()->DontDestroyOnLoad();
    _gamecenter = std::make_unique<Korvo::Main::GameCenter>();
    _datacenter = std::make_unique<Korvo::Core::DataCenter>();
    gameInfo_ = std::make_unique<Korvo::Main::GameInfo>();
    GameInfo::ADCfgUrl();
    LogHelper::Init();
}

void KRMain::Start() {
    _gamecenter->SwitchGame(GameInfo::RootGame);
}

void KRMain::Update() {}

void KRMain::OnApplicationQuit() {}

void KRMain::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace Korvo::Main
