/*
 * Counts frames and adds up frame times until a measuring window has passed, then takes their
 * quotient as the frame rate and shows it with the current screen size. Start builds a canvas
 * under the component's own object with two labels, and Update rewrites both texts each frame.
 * Between window ends the last computed rate stays on the label.
 */
#include "game/autoplay/ShowFPS_OnGUI.h"

#include <cstdio>
#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(ShowFPS_OnGUI);

namespace {
constexpr int kTopSortingOrder = 32000;

// A red label in the screen rectangle (x, y, w, h), y measured down from the top.
platform::Text* Label(platform::Transform* canvas, const char* name, float x, float y, float w,
                      float h) {
    platform::GameObject* obj = platform::GameObject::Create(name, canvas, true);
    auto* rect = static_cast<platform::RectTransform*>(obj->transform());
    // Anchors and pivot at (0, 1) pin the label's top left corner to the canvas's, so a y measured
    // downward is negated: 50 becomes -50.
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 1};
    rect->sizeDelta = {w, h};
    rect->set_anchoredPosition({x, -y});
    auto* text = obj->AddComponent<platform::Text>();
    text->fontSize = 40;
    text->set_color({1, 0, 0, 1});
    text->horizontalOverflow = platform::HorizontalWrapMode::Overflow;
    // An overlay only shows: the buttons under it keep their touches.
    text->raycastTarget = false;
    return text;
}
}  // namespace

void ShowFPS_OnGUI::Deserialize(const platform::Fields& f) {
    f.Get("fpsMeasuringDelta", fpsMeasuringDelta);
}

void ShowFPS_OnGUI::Start() {
    timePassed = 0;
    platform::GameObject* canvasObj =
        platform::GameObject::Create("ShowFPS_Canvas", transform(), true);
    auto* canvas = canvasObj->AddComponent<platform::Canvas>();
    canvas->sortingOrder = kTopSortingOrder;
    canvas->overrideSorting = true;
    // Read once: at a width of 1280 the labels start at x 600 and 440, and a later resize changes
    // the text, not their place.
    int half = platform::Screen::width() / 2;
    fpsLabel_ = Label(canvasObj->transform(), "FPS", static_cast<float>(half - 40), 0, 200, 200);
    screenLabel_ =
        Label(canvasObj->transform(), "Screen", static_cast<float>(half - 200), 50, 500, 500);
}

void ShowFPS_OnGUI::Update() {
    ++m_FrameCount;
    timePassed += platform::Time::deltaTime();
    // The window closes on the first frame past the delta, so the divisor is the time really
    // passed: 121 frames in 2.01 s give about 60.2. Until then the label reads 0.
    if (timePassed > fpsMeasuringDelta) {
        m_FPS = static_cast<float>(m_FrameCount) / timePassed;
        m_FrameCount = 0;
        timePassed = 0;
    }
    char fps[48];
    std::snprintf(fps, sizeof fps, "FPS: %g", static_cast<double>(m_FPS));
    if (fpsLabel_) fpsLabel_->set_text(fps);
    if (screenLabel_)
        screenLabel_->set_text("Screen---" + std::to_string(platform::Screen::width()) + "---" +
                               std::to_string(platform::Screen::height()));
}

}  // namespace Korvo::Rondafel
