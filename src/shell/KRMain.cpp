#include "shell/KRMain.h"

#include "framework/net/OneThreadSynchronizationContext.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "shell/DataDump.h"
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
    _gamecenter->SwitchGame(StartModule.empty() ? GameInfo::RootGame : StartModule);
}

void KRMain::Update() {
    LumBasic::Net::OneThreadSynchronizationContext::Instance().Update();
}

void KRMain::OnApplicationQuit() {
    if (!DumpDataFile.empty()) shell::WriteDataDump(*_datacenter, DumpDataFile);
}

void KRMain::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace Korvo::Main
