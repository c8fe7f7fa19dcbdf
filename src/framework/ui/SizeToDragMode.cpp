/*
 * Switches a scroll view's two drag axes on or off by comparing the content's size with the
 * view's. Awake looks for a scroll view among the ancestors if none was assigned, and LateUpdate
 * repeats the comparison when the content's size changes.
 */
#include "framework/ui/SizeToDragMode.h"

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"
#include "framework/ui/RectSize.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace LumBasic::UI {

PLATFORM_COMPONENT(SizeToDragMode);

namespace {
platform::Vec2 SizeOf(const platform::Component& c) {
    auto* rt = dynamic_cast<const platform::RectTransform*>(c.transform());
    return rt ? RectSize(*rt) : platform::Vec2{};
}
}  // namespace

void SizeToDragMode::Awake() {
    if (scrollRect) return;
    // The search starts at the parent, so a scroll view on this same object is not picked.
    if (platform::GameObject* parent = gameObject()->parent()) {
        scrollRect = parent->GetComponentInParent<platform::ScrollRect>();
        if (scrollRect) OnRectTransformDimensionsChange();
    }
}

void SizeToDragMode::LateUpdate() {
    platform::Vec2 size = SizeOf(*this);
    // lastSize_ starts at -1, so the first frame normally applies the modes.
    if (size.x == lastSize_.x && size.y == lastSize_.y) return;
    lastSize_ = size;
    OnRectTransformDimensionsChange();
}

void SizeToDragMode::OnRectTransformDimensionsChange() {
    if (!scrollRect) {
        XDebug::Log(" scrollRect is null", LogHelper::SYS);
        return;
    }
    platform::Vec2 size = SizeOf(*this);
    platform::Vec2 view = SizeOf(*scrollRect);
    // Equal sizes turn dragging off: content 300 wide in a view 300 wide has nothing to scroll.
    scrollRect->horizontal = size.x > view.x;
    scrollRect->vertical = size.y > view.y;
}

void SizeToDragMode::Deserialize(const platform::Fields& f) {
    if (f.Has("scrollRect")) scrollRect = f.Component<platform::ScrollRect>("scrollRect");
}

}  // namespace LumBasic::UI
