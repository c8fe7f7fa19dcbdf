#pragma once
// The size of a rectangle as laid out under its canvas; its size delta when it is not
// under one.
#include "platform/core/Math.h"
#include "platform/core/RectTransform.h"
#include "platform/ui/UILayout.h"

namespace LumBasic::UI {

inline platform::Vec2 RectSize(const platform::RectTransform& rt) {
    platform::UIRect frame;
    if (platform::UILayout::Compute(rt, frame)) return {frame.rect.width, frame.rect.height};
    return rt.sizeDelta;
}

}  // namespace LumBasic::UI
