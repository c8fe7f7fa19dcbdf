#include "game/screens/SimplifyScreen.h"

#include <string>

#include "game/progression/BallPlayerPrefsManage.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/store/PlayerPrefs.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(SimplifyScreen);

namespace {
// 70 % of a stored size, truncated; in whole numbers, exact for every size (0.7 as a
// double would make 360 come out as 251).
int Seventy(const char* key) {
    return static_cast<int>(static_cast<long long>(platform::PlayerPrefs::GetInt(key)) * 7 / 10);
}
}  // namespace

void SimplifyScreen::Start() {
    isSimplification = true;
    StartRoutine(Simplify());
}

platform::Routine SimplifyScreen::Simplify() {
    co_await platform::Wait::EndOfFrame();
    int width = Seventy(BallPlayerPrefsManage::kFirstLaunchWidth);
    int height = Seventy(BallPlayerPrefsManage::kFirstLaunchHeight);
    // A store the first launch has not seeded yet holds no size: rendering at 0 x 0 would
    // show nothing, so the current resolution stays.
    if (width <= 0 || height <= 0) {
        platform::Log::Info("no first-launch screen size stored: the resolution stays " +
                            std::to_string(platform::Screen::width()) + " x " +
                            std::to_string(platform::Screen::height()));
    } else {
        platform::Screen::SetResolution(width, height, true);
        platform::Log::Info("rendering at " + std::to_string(width) + " x " +
                            std::to_string(height));
    }
    isSimplification = false;
}

}  // namespace Korvo::Rondafel
