/*
 * Runs the login window from the loading bar to the switch to "Hall". The answer handlers are
 * registered from OnEnable to OnDisable, while Start runs the bar and sends the logon if the
 * module still has its turn. The full bar alone triggers the switch, so a refused logon, which is
 * just logged, does not hold the player back. A success stores the user's data and runs the bar
 * again. Awake has to find the module first, since the other steps go through mainLogin and do
 * nothing without it.
 */
#include "login/UILogin.h"

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"
#include "framework/net/PBPacket.h"
#include "login/CMD_MB_LogonFailure.h"
#include "login/CMD_MB_LogonSuccess.h"
#include "login/GameMainLogin.h"
#include "login/LoginDevice.h"
#include "login/NetMessages.h"
#include "login/VisitorLogon.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/tween/TweenShortcuts.h"
#include "shell/KRMain.h"

namespace Korvo::Login {

PLATFORM_COMPONENT(UILogin);

using LumBasic::Net::enSocketType;
using LumBasic::Net::MessageHandler;

namespace {

// Registering and unregistering both build their handler here, from the same method and window, so
// that OnDisable names the very handler OnEnable added.
MessageHandler SuccessHandler(UILogin* w) {
    return MessageHandler::Of<&UILogin::OnLogonSuccess>(w);
}
MessageHandler FailureHandler(UILogin* w) {
    return MessageHandler::Of<&UILogin::OnLogonFailure>(w);
}

}  // namespace

void UILogin::Awake() {
    mainLogin = Main::KRMain::Instance->DataCenter().Get<GameMainLogin*>("Login");
}

void UILogin::Deserialize(const platform::Fields& f) {
    img_Loding = f.Component<platform::Image>("img_Loding");
}

void UILogin::OnEnable() {
    if (img_Loding) img_Loding->set_fillAmount(0);
    if (GameMainLogin* m = mainLogin.get()) {
        m->NetMgr().RegisterRequest(NetMessages::MDM_MB_LOGON, NetMessages::SUB_MB_LOGON_SUCCESS,
                                    enSocketType::Login, SuccessHandler(this));
        m->NetMgr().RegisterRequest(NetMessages::MDM_MB_LOGON, NetMessages::SUB_MB_LOGON_FAILURE,
                                    enSocketType::Login, FailureHandler(this));
    }
}

void UILogin::OnDisable() {
    if (GameMainLogin* m = mainLogin.get()) {
        m->NetMgr().UnRegisterRequest(NetMessages::MDM_MB_LOGON, NetMessages::SUB_MB_LOGON_SUCCESS,
                                      enSocketType::Login, SuccessHandler(this));
        m->NetMgr().UnRegisterRequest(NetMessages::MDM_MB_LOGON, NetMessages::SUB_MB_LOGON_FAILURE,
                                      enSocketType::Login, FailureHandler(this));
    }
}

void UILogin::Start() {
    // The bar runs whether or not the logon is sent, so a window shown again in the same module
    // start still moves on.
    PlayLoading();
    // The window asks for the visitor logon as soon as it shows, once per module start.
    if (GameMainLogin* m = mainLogin.get(); m && m->TakeLogonTurn())
        SendMobileVisitorLoginRequest();
}

void UILogin::PlayLoading() {
    platform::Image* bar = img_Loding.get();
    if (!bar) {
        XDebug::LogError("UILogin: the window has no loading bar img_Loding", LogHelper::SYS);
        return;
    }
    // One fill animation at a time: a restart replaces the running one, so the module
    // switches once.
    platform::DOKill(bar);
    // InQuint follows the fifth power of time: after half a second the bar has covered 0.5^5,
    // about 3 percent, of its way, and most of the fill comes at the end. The fill is not reset
    // here, so a restart goes on from where the bar stands, again over a full second.
    platform::DOFillAmount(bar, 1.0f, LoadingSeconds)
        ->SetEase(platform::Ease::InQuint)
        ->OnComplete([module = mainLogin] {
            // The callback holds the module's reference rather than the window, and checks it
            // again when the bar is full.
            if (GameMainLogin* m = module.get()) m->GoTo("Hall");
        });
}

void UILogin::SendMobileVisitorLoginRequest() {
    GameMainLogin* m = mainLogin.get();
    if (!m) return;
    LumBasic::Net::PBPacket<protobufLogin::PBF_MB_LogonVistor> packet;
    packet.Value = BuildVisitorLogon(LoginDevice::GetMachineID(), LoginDevice::GetIP(),
                                     LoginDevice::GetDeviceType());
    m->NetMgr().SendPacket(packet, NetMessagesPBF::C_MDM_MB_LOGON,
                           NetMessagesPBF::C_SUB_MB_LOGON_VISTOR, enSocketType::Login);
}

void UILogin::OnLogonFailure(std::span<const uint8_t> data) {
    const auto failure = LumBasic::Net::Packet::Deserialize<CMD_MB_LogonFailure>(data);
    XDebug::LogFormat(LogHelper::Net, "visitor logon refused: {0}", failure->lResultCode);
}

void UILogin::OnLogonSuccess(std::span<const uint8_t> data) {
    const auto success = LumBasic::Net::Packet::Deserialize<CMD_MB_LogonSuccess>(data);
    // Storing comes before the restart, so the data is in place before the new run of the bar can
    // switch modules.
    StoreLogonSuccess(*success, Main::KRMain::Instance->DataCenter());
    PlayLoading();
}

}  // namespace Korvo::Login
