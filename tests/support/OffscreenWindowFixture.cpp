/*
 * Adds a real GL window to the engine fixture and helpers for building something to draw. The
 * window opens after the engine is up and closes before the engine goes.
 */
#include "support/OffscreenWindowFixture.h"

#include <cstdlib>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"

namespace testing_support {

void OffscreenWindowFixture::SetUp() {
    EngineFixture::SetUp();
    // Set before the window opens, because SDL reads the variable when its video part starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::SdlWindow::Options o;
    o.width = width_;
    o.height = height_;
    o.vsync = false;
    std::string error;
    // A skip in SetUp keeps the test body from running, but TearDown still runs.
    if (!window_.Open(o, error)) GTEST_SKIP() << "no GL context: " << error;
}

void OffscreenWindowFixture::TearDown() {
    window_.Close();
    platform::Screen::ClearResolution();
    platform::Screen::SetSize(1080, 1920);
    EngineFixture::TearDown();
}

platform::Camera* OffscreenWindowFixture::MakeCamera(platform::Color background) {
    auto* g = platform::GameObject::Create("cam");
    g->transform()->set_position({0, 0, -10});
    auto* cam = g->AddComponent<platform::Camera>();
    cam->orthographic = true;
    // This is half the height in view; the width follows the window's shape, so 200 by 100 pixels
    // show 20 by 10 units.
    cam->orthographicSize = 5;
    cam->backgroundColor = background;
    return cam;
}

platform::GameObject* OffscreenWindowFixture::CanvasPanel(const char* name, platform::Vec2 to,
                                                          platform::Vec2 from) {
    auto* canvas = platform::GameObject::Create("Canvas", nullptr, true);
    canvas->AddComponent<platform::Canvas>();
    auto* panel = platform::GameObject::Create(name, canvas->transform(), true);
    auto* rt = dynamic_cast<platform::RectTransform*>(panel->transform());
    rt->anchorMin = from;
    rt->anchorMax = to;
    // With no extra size the panel is exactly its anchor span: `to` {0.5, 1} with the default
    // `from` covers the left half.
    rt->sizeDelta = {0, 0};
    return panel;
}

}  // namespace testing_support
