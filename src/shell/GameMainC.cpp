/*
 * Keeps a module's data center entry in step with its life: Awake sets it before OnInte and the
 * additions run, and GoTo clears it before asking for the next module.
 */
#include "shell/GameMainC.h"

#include "shell/GameCenter.h"
#include "shell/KRMain.h"

namespace Korvo::Main {

void GameMainC::Awake() {
    KRMain::Instance->DataCenter().Set<GameMainC*>(Key(), this);
    OnInte();
    for (const Addition& addition : additions())
        addition(*this);
}

void GameMainC::AddOnStart(Addition addition) {
    additions().push_back(std::move(addition));
}

// A function-local static, so it exists whenever AddOnStart is first called.
std::vector<GameMainC::Addition>& GameMainC::additions() {
    static std::vector<Addition> list;
    return list;
}

void GameMainC::OnClearData() {
    KRMain::Instance->DataCenter().Remove(Key());
}

void GameMainC::GoTo(const std::string& game) {
    OnClearData();
    KRMain::Instance->GameCenter().SwitchGame(game);
}

}  // namespace Korvo::Main
