/*
 * Reads a module's setting record and applies its screen orientation, mapping the record's numbers
 * 1 and 3 to platform values.
 */
#include "shell/GameSetting.h"

#include "platform/assets/RecordRegistry.h"
#include "platform/core/Fields.h"

namespace Korvo::Main {

PLATFORM_RECORD(GameSetting);

platform::ScreenOrientation GameSetting::GetScreenOrientation() const {
    switch (ScreenOrientation) {
        case ScreenOrientationEx::Portrait:
            return platform::ScreenOrientation::Portrait;
        case ScreenOrientationEx::Landscape:
            return platform::ScreenOrientation::LandscapeLeft;
    }
    // Deserialize casts the record's number unchecked, so a value outside the enum, such as 2,
    // gets past the switch and gives Unknown.
    return platform::ScreenOrientation::Unknown;
}

void GameSetting::Do() const {
    platform::Screen::set_orientation(GetScreenOrientation());
}

void GameSetting::Deserialize(const platform::Fields& f) {
    f.Get("GameName", GameName);
    int orientation = static_cast<int>(ScreenOrientation);
    f.Get("ScreenOrientation", orientation);
    ScreenOrientation = static_cast<ScreenOrientationEx>(orientation);
    f.Get("LoadingImge", LoadingImge);
}

}  // namespace Korvo::Main
