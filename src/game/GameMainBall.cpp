#include "game/GameMainBall.h"

#include "platform/app/Application.h"
#include "platform/core/ComponentRegistry.h"
#include "shell/KRMain.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(GameMainBall);

void GameMainBall::OnInte() {
    platform::Application::set_targetFrameRate(60);
    GameMainC::OnInte();
    Assets = Korvo::Main::KRMain::Instance->GameCenter().Assets();
}

void GameMainBall::OnClearData() {
    GameMainC::OnClearData();
}

void GameMainBall::Update() {
    if (auto* main = Korvo::Main::KRMain::Instance) main->ADCenter().OnUpdate();
}

}  // namespace Korvo::Rondafel
