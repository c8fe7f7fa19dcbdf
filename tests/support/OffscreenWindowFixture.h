#pragma once
// A live engine drawing with real GL into a window off screen, of the size the test names;
// the test is skipped where no GL context can be made. Afterwards the screen is the
// headless phone's again.
#include "platform/app/SdlWindow.h"
#include "support/EngineFixture.h"

namespace testing_support {

class OffscreenWindowFixture : public EngineFixture {
protected:
    OffscreenWindowFixture(int width, int height) : width_(width), height_(height) {}
    void SetUp() override;
    void TearDown() override;

    platform::SdlWindow window_;

private:
    int width_, height_;
};

}  // namespace testing_support
