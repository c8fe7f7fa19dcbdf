#include "support/OffscreenWindowFixture.h"

#include <cstdlib>
#include <string>

#include "platform/core/Screen.h"

namespace testing_support {

void OffscreenWindowFixture::SetUp() {
    EngineFixture::SetUp();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::SdlWindow::Options o;
    o.width = width_;
    o.height = height_;
    o.vsync = false;
    std::string error;
    if (!window_.Open(o, error)) GTEST_SKIP() << "no GL context: " << error;
}

void OffscreenWindowFixture::TearDown() {
    window_.Close();
    platform::Screen::ClearResolution();
    platform::Screen::SetSize(1080, 1920);
    EngineFixture::TearDown();
}

}  // namespace testing_support
