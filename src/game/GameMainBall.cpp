/*
 * Brings the arena game up and down inside the shell. OnInte takes the shell's asset group, builds
 * the window manager and the hub on top of it, installs the outlets and opens the hall;
 * OnClearData closes the windows again, while Update drives the shell's ad center.
 */
#include "game/GameMainBall.h"

#include "game/arena/ArenaPresentation.h"
#include "game/arena/BallAudioSourceManage.h"
#include "game/arena/BallConst.h"
#include "game/arena/BallGameManage.h"
#include "game/arena/VibrationController.h"
#include "game/progression/BallPlayerPrefsManage.h"
#include "game/screens/BackAction.h"
#include "game/screens/HubWindow.h"
#include "game/screens/SaveFailureNotice.h"
#include "game/screens/ScreenOutlets.h"
#include "platform/app/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "shell/KRMain.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(GameMainBall);

GameMainBall::~GameMainBall() = default;

void GameMainBall::OnInte() {
    // One finger steers: a second one neither re-anchors the joystick nor ends the steering.
    platform::Input::set_multiTouchEnabled(false);
    platform::Application::set_targetFrameRate(60);
    GameMainC::OnInte();
    // From here the order matters: the window manager is built on this group, and the hub's Init
    // takes both.
    Assets = Korvo::Main::KRMain::Instance->GameCenter().Assets();
    WinMgr = std::make_unique<LumBasic::UI::UIMgr>(Assets);
    ballGameManage = platform::GameObject::Create("BallGameManage")->AddComponent<BallGameManage>();
    ballGameManage->Init(Assets, WinMgr.get());
    ballGameManage->playerPrefsManage()->Init();
    ArenaPresentation::Install(*ballGameManage);
    // The first interstitial waits the authored latency after the module starts.
    ballGameManage->adLableTime = platform::Clock::Now();
    InstallScreenOutlets(ballGameManage->outlets);
    BackAction::Install();
    // Every window the module opens is handed the hub as it is created.
    WinMgr->SetOnCreate([hub = ballGameManage](LumBasic::UI::UIBase& window) {
        // Windows that do not derive from HubWindow fail the cast and are left alone.
        if (auto* w = dynamic_cast<HubWindow*>(&window)) w->SetHub(hub);
    });
    // The hall is opened only after the callback is set, otherwise it would be created without its
    // hub.
    WinMgr->CreateUIByPath(BallConst::UIBallHall, true);
    ballGameManage->gameObject()->AddComponent<VibrationController>();
    ballGameManage->gameObject()->AddComponent<SaveFailureNotice>();
    if (BallAudioSourceManage* audio = ballGameManage->audioSourceManage())
        audio->PlayBgm(AudioBgmEnum::hall);
}

void GameMainBall::OnClearData() {
    GameMainC::OnClearData();
    BackAction::Uninstall();
    // WinMgr is still null if OnInte never ran.
    if (WinMgr) WinMgr->CloseAll(true);
}

void GameMainBall::Update() {
    if (auto* main = Korvo::Main::KRMain::Instance) main->ADCenter().OnUpdate();
}

}  // namespace Korvo::Rondafel
