/*
 * Creates the window and network managers, feeds the network on each update and empties both
 * managers on clearing.
 */
#include "login/GameMainLogin.h"

#include "platform/core/ComponentRegistry.h"
#include "shell/GameCenter.h"
#include "shell/GameInfo.h"
#include "shell/KRMain.h"

namespace Korvo::Login {

PLATFORM_COMPONENT(GameMainLogin);

void GameMainLogin::OnInte() {
    assets = Main::KRMain::Instance->GameCenter().Assets();
    winMgr = std::make_unique<LumBasic::UI::UIMgr>(assets);
    netMgr = std::make_unique<LumBasic::Net::NetMgr>();
    InitNet();
    // The window comes last: its OnEnable registers handlers with netMgr, and its Start sends
    // through the session set by InitNet.
    winMgr->CreateUIByPath(UILogin, true);
}

void GameMainLogin::InitNet() {
    Main::GameInfo::SetSession(*netMgr);
}

void GameMainLogin::Update() {
    if (netMgr) netMgr->OnUpdate();
}

void GameMainLogin::OnClearData() {
    GameMainC::OnClearData();
    if (winMgr) winMgr->CloseAll(true);
    if (netMgr) netMgr->ClearAll();
}

}  // namespace Korvo::Login
