/*
 * Fills the match's outlets with callbacks that drive the screens, so the match needs to know no
 * window. Each callback asks for the window manager when it runs and keeps no pointer between
 * calls. Without a manager it does nothing.
 */
#include "game/screens/ScreenOutlets.h"

#include "framework/ui/UIMgr.h"
#include "game/arena/ArenaOutlets.h"
#include "game/arena/BallConst.h"
#include "game/screens/ScreenUtil.h"
#include "game/screens/UIAdditionAttribute.h"
#include "game/screens/UIBallGame.h"
#include "game/screens/UIBallHall.h"
#include "platform/core/GameObject.h"

namespace Korvo::Rondafel {

namespace {
// Null without a manager, and also when the path yields no window or one of another type, so
// callers have a single test to make.
UIBallGame* Hud() {
    LumBasic::UI::UIMgr* mgr = WinMgr();
    return mgr ? dynamic_cast<UIBallGame*>(mgr->GetUIByPath(BallConst::UIBallGame)) : nullptr;
}
}  // namespace

// The callbacks capture nothing, so they can outlive this call and any window.
void InstallScreenOutlets(ArenaOutlets& out) {
    out.openMatchWindows = [] {
        LumBasic::UI::UIMgr* mgr = WinMgr();
        if (!mgr) return;
        // The HUD comes first because the boost window is given a pointer to it.
        auto* hud = mgr->CreateUIByPath<UIBallGame>(BallConst::UIBallGame, true);
        auto* boosts =
            mgr->CreateUIByPath<UIAdditionAttribute>(BallConst::UIAdditionAttribute, true);
        if (boosts) boosts->uIBallGame = hud;
    };
    // Looks the hall up and never creates it, so a call without a hall changes nothing.
    out.closeHall = [] {
        LumBasic::UI::UIMgr* mgr = WinMgr();
        if (auto* hall =
                mgr ? dynamic_cast<UIBallHall*>(mgr->GetUIByPath(BallConst::UIBallHall)) : nullptr)
            hall->Clera();
    };
    // Depends on the manager alone, so it works with or without a HUD.
    out.openFinish = [] {
        if (LumBasic::UI::UIMgr* mgr = WinMgr()) mgr->CreateUIByPath(BallConst::UIBallFinish, true);
    };
    out.UpdateRanling = [] {
        if (UIBallGame* hud = Hud()) hud->UpdateRanling();
    };
    out.PlayKillUiAnim = [](int kills) {
        if (UIBallGame* hud = Hud()) hud->PlayKillUiAnim(kills);
    };
    out.UpdataKillText = [](const std::string& dead, const std::string& killer) {
        if (UIBallGame* hud = Hud()) hud->UpdataKillText(dead, killer);
    };
    // This and the next two callbacks name a label by the same chair number.
    out.createNameLabel = [](int chair, const std::string& name) {
        if (UIBallGame* hud = Hud()) hud->InitUiNameDict(chair, name);
    };
    out.placeNameLabel = [](int chair, platform::Vec3 anchor) {
        if (UIBallGame* hud = Hud()) hud->UpdataUiNamePos(chair, anchor);
    };
    out.hideNameLabel = [](int chair) {
        if (UIBallGame* hud = Hud()) hud->HideUiName(chair);
    };
}

}  // namespace Korvo::Rondafel
