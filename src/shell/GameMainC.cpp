#include "shell/GameMainC.h"

#include "shell/GameCenter.h"
#include "shell/KRMain.h"

namespace Korvo::Main {

void GameMainC::Awake() {
    KRMain::Instance->DataCenter().Set<GameMainC*>(Key(), this);
    OnInte();
}

void GameMainC::OnClearData() {
    KRMain::Instance->DataCenter().Remove(Key());
}

void GameMainC::GoTo(const std::string& game) {
    OnClearData();
    KRMain::Instance->GameCenter().SwitchGame(game);
}

}  // namespace Korvo::Main
