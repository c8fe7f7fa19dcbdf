/*
 * Ties the shell's module lifecycle to the arena: the component owns the window manager and
 * exposes the hub it creates through the ArenaModule interface.
 */
#pragma once
// The arena game's module component.
#include <memory>
#include <string>

#include "framework/ui/UIMgr.h"
#include "game/arena/ArenaModule.h"
#include "platform/assets/AssetGroup.h"
#include "shell/GameMainC.h"

namespace Korvo::Rondafel {

class BallGameManage;

class GameMainBall : public Korvo::Main::GameMainC, public ArenaModule {
public:
    std::string Key() const override { return "Rondafel"; }
    void OnInte() override;
    void OnClearData() override;
    void Update() override;

    // Null until OnInte has created the hub.
    BallGameManage* hub() const override { return ballGameManage; }

    ~GameMainBall() override;

    // Borrowed from the shell's game center, not owned here.
    platform::AssetGroup* Assets = nullptr;
    // The module's window manager.
    std::unique_ptr<LumBasic::UI::UIMgr> WinMgr;
    BallGameManage* ballGameManage = nullptr;
};

}  // namespace Korvo::Rondafel
