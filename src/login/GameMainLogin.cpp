#include "login/GameMainLogin.h"

#include "login/UILogin.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "shell/GameCenter.h"
#include "shell/GameInfo.h"
#include "shell/KRMain.h"

namespace Korvo::Login {

PLATFORM_COMPONENT(GameMainLogin);

void GameMainLogin::OnInte() {
    assets = Main::KRMain::Instance->GameCenter().Assets();
    netMgr = std::make_unique<LumBasic::Net::NetMgr>();
    InitNet();
    OpenLoginWindow();
}

void GameMainLogin::InitNet() {
    Main::GameInfo::SetSession(*netMgr);
}

void GameMainLogin::OpenLoginWindow() {
    // The window manager opens windows from templates once it exists; until then the
    // module makes its one login window itself.
    if (window) return;
    platform::GameObject* obj = platform::GameObject::Create("UILogin", nullptr, true);
    obj->AddComponent<Korvo::Login::UILogin>();
    window = obj;
}

void GameMainLogin::Update() {
    if (netMgr) netMgr->OnUpdate();
}

void GameMainLogin::OnClearData() {
    GameMainC::OnClearData();
    if (platform::GameObject* w = window.get()) platform::Destroy(w);
    window = nullptr;
    if (netMgr) netMgr->ClearAll();
}

}  // namespace Korvo::Login
