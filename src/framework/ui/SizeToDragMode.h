#pragma once
// On the content of a scroll view: dragging is allowed along an axis exactly when the
// content is larger than the view along it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/ScrollRect.h"

namespace LumBasic::UI {

class SizeToDragMode : public platform::Component {
public:
    void Awake() override;
    // The toolkit has no size-change notification: the size is compared once per frame.
    void LateUpdate() override;
    void OnRectTransformDimensionsChange();
    // Field: "scrollRect" (object path).
    void Deserialize(const platform::Fields& f) override;

    platform::Ref<platform::ScrollRect> scrollRect;

private:
    platform::Vec2 lastSize_{-1, -1};
};

}  // namespace LumBasic::UI
