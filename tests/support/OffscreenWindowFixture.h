#pragma once
// A live engine drawing with real GL into a window off screen, of the size the test names;
// the test is skipped where no GL context can be made. Afterwards the screen is the
// headless phone's again.
#include "platform/app/SdlWindow.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "support/EngineFixture.h"

namespace testing_support {

class OffscreenWindowFixture : public EngineFixture {
protected:
    OffscreenWindowFixture(int width, int height) : width_(width), height_(height) {}
    void SetUp() override;
    void TearDown() override;
    // An orthographic camera 10 units before the origin, 10 units high, clearing to
    // `background`.
    static platform::Camera* MakeCamera(platform::Color background);
    // A UI object on a new canvas, covering the screen from anchor `from` to `to` (0 to 1).
    static platform::GameObject* CanvasPanel(const char* name, platform::Vec2 to = {1, 1},
                                             platform::Vec2 from = {0, 0});

    platform::SdlWindow window_;

private:
    int width_, height_;
};

}  // namespace testing_support
