#pragma once
// The visitor-login module: one short Login session to the login gateway and the login
// window, which sends the visitor logon and goes on to "Hall" (the content's "Hall"
// module is the arena game from its hall).
#include <memory>
#include <string>
#include <utility>

#include "framework/net/NetMgr.h"
#include "framework/ui/UIMgr.h"
#include "shell/GameMainC.h"

namespace platform {
class AssetGroup;
}  // namespace platform

namespace Korvo::Login {

class GameMainLogin : public Main::GameMainC {
public:
    // Asset path of the login window's template.
    static constexpr const char* UILogin = "Games/Login/UI/UILogin";

    std::string Key() const override { return "Login"; }
    void OnInte() override;
    void InitNet();
    void Update() override;
    void OnClearData() override;

    platform::AssetGroup* Assets() const { return assets; }
    LumBasic::UI::UIMgr& WinMgr() { return *winMgr; }
    LumBasic::Net::NetMgr& NetMgr() { return *netMgr; }
    // True once per module start: the visitor logon goes out at most that often, however
    // often its window shows.
    bool TakeLogonTurn() { return !std::exchange(logonSent, true); }

private:
    bool logonSent = false;
    platform::AssetGroup* assets = nullptr;
    std::unique_ptr<LumBasic::UI::UIMgr> winMgr;
    std::unique_ptr<LumBasic::Net::NetMgr> netMgr;
};

}  // namespace Korvo::Login
