#pragma once
// Turns a module key into a running module: its setting record, orientation, loading
// picture, asset group and main scene.
#include <memory>
#include <string>

#include "platform/assets/AssetGroup.h"
#include "platform/core/GameObject.h"
#include "platform/routine/Routine.h"

namespace Korvo::Main {

class GameSetting;
class LoadWindow;

class GameCenter {
public:
    GameCenter();
    ~GameCenter();

    void SwitchGame(const std::string& game);
    void LoadGameOver();

    GameSetting* CurSetting = nullptr;
    platform::AssetGroup* Assets() const { return assets_.get(); }
    LoadWindow* loadWin() const;

private:
    platform::Routine SwitchRoutine(std::string game);
    static void CannotStart(const std::string& game);

    std::unique_ptr<platform::AssetGroup> assets_;
    std::unique_ptr<GameSetting> current_;
    // Path of the loaded setting record in the current asset group.
    std::string setasset;
    platform::Ref<LoadWindow> loadWin_;
};

}  // namespace Korvo::Main
