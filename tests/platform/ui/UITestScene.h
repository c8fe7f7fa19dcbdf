#pragma once
// Building blocks for UI tests: a canvas with the phone scaler and rectangles under it.
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace ui_test {

inline platform::GameObject* MakeCanvas(const char* name = "Canvas", int order = 0,
                                        float match = 0.5f) {
    auto* g = platform::GameObject::Create(name, nullptr, true);
    g->AddComponent<platform::Canvas>()->sortingOrder = order;
    g->AddComponent<platform::CanvasScaler>()->matchWidthOrHeight = match;
    return g;
}

inline platform::RectTransform* RT(platform::GameObject* g) {
    return dynamic_cast<platform::RectTransform*>(g->transform());
}

// A rectangle of `size` centred at `pos` from its parent's centre, with an Image.
inline platform::GameObject* MakeImage(const char* name, platform::GameObject* parent,
                                       platform::Vec2 size, platform::Vec2 pos = {0, 0}) {
    auto* g = platform::GameObject::Create(name, parent->transform(), true);
    RT(g)->sizeDelta = size;
    RT(g)->set_anchoredPosition(pos);
    g->AddComponent<platform::Image>();
    return g;
}

}  // namespace ui_test
