#pragma once
// The setting record of a game module, authored with the module's content.
#include <string>

#include "platform/assets/Asset.h"
#include "platform/core/Screen.h"

namespace Korvo::Main {

class GameSetting : public platform::DataRecord {
public:
    enum class ScreenOrientationEx { Portrait = 1, Landscape = 3 };

    std::string GameName;
    ScreenOrientationEx ScreenOrientation = ScreenOrientationEx::Portrait;
    // Asset path of the picture shown while the module loads; empty for none.
    std::string LoadingImge;

    platform::ScreenOrientation GetScreenOrientation() const;
    void Do() const;
    void Deserialize(const platform::Fields& fields) override;
};

}  // namespace Korvo::Main
