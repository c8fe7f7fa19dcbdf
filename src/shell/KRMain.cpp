#include "shell/KRMain.h"

#include "datanet/ButtonClick.h"
#include "datanet/LoginUserInfo.h"
#include "datanet/StaticTime.h"
#include "foundation/CommonTool.h"
#include "foundation/LogHelper.h"
#include "framework/net/OneThreadSynchronizationContext.h"
#include "platform/app/Application.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/web/WebRequests.h"
#include "shell/DataDump.h"

namespace Korvo::Main {

PLATFORM_COMPONENT(KRMain);

void KRMain::Awake() {
    Instance = this;
    gameObject()->DontDestroyOnLoad();
    _gamecenter = std::make_unique<Korvo::Main::GameCenter>();
    _datacenter = std::make_unique<Korvo::Core::DataCenter>();
    gameInfo_ = std::make_unique<Korvo::Main::GameInfo>();
    _headTool = std::make_unique<LumBasic::UI::HeadTool>(this);
    _dataNetMgr = std::make_unique<Korvo::DataNet::NetMgr>(GameInfo::DataServerUrl());
    _ADCenter = std::make_unique<LumBasic::AD::ADCenter>(GameInfo::ADCfgUrl());
    LogHelper::Init();
}

void KRMain::Start() {
    Korvo::DataNet::LoginUserInfo device;
    device.IP = CommonTool::LocalIPAddress();
    device.PhoneModel = CommonTool::GetPhoneBrand();
    device.SystemBuild = CommonTool::GetOsVersion();
    device.TeleOperators = CommonTool::GetOperators();
    _dataNetMgr->Send(device);
    Korvo::DataNet::ButtonClick opened;
    opened.ButtonID = 0;
    _dataNetMgr->Send(opened);
    _gamecenter->SwitchGame(StartModule.empty() ? GameInfo::RootGame : StartModule);
}

void KRMain::Update() {
    _dataNetMgr->OnUpdate();
    _ADCenter->OnUpdate();
    LumBasic::Net::OneThreadSynchronizationContext::Instance().Update();
}

void KRMain::OnApplicationQuit() {
    if (!DumpDataFile.empty()) shell::WriteDataDump(*_datacenter, DumpDataFile);
    Korvo::DataNet::StaticTime played;
    played.TimeType = 1;
    played.Times = static_cast<int>(platform::Time::realtimeSinceStartup());
    _dataNetMgr->Send(played);
    if (!DumpDataFile.empty() && !shell::WriteDataDump(*_datacenter, DumpDataFile))
        platform::Application::FailExit(platform::Application::kExitUsage);
    // The play-time record (and whatever else is still on its way) gets a short grace
    // before the process ends; a server that does not answer cannot hold the quit longer.
    platform::WebRequests::Drain(std::chrono::seconds(2));
}

void KRMain::OnDestroy() {
    // The ad center goes while the scene its native advert windows live in still stands.
    _ADCenter.reset();
    if (Instance == this) Instance = nullptr;
}

}  // namespace Korvo::Main
