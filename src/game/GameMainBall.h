#pragma once
// The arena game's module component.
#include <string>

#include "platform/assets/AssetGroup.h"
#include "shell/GameMainC.h"

namespace Korvo::Rondafel {

class BallGameManage;

class GameMainBall : public Korvo::Main::GameMainC {
public:
    std::string Key() const override { return "Rondafel"; }
    void OnInte() override;
    void OnClearData() override;
    void Update() override;

    platform::AssetGroup* Assets = nullptr;
    BallGameManage* ballGameManage = nullptr;
};

}  // namespace Korvo::Rondafel
