#pragma once
// A scroll view: dragging moves its content inside the viewport along the allowed axes;
// the content is kept covering the viewport (clamped, or springing back when elastic)
// and glides on after release with inertia.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/RectTransform.h"
#include "platform/render/Rect.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UIEvent.h"

namespace platform {

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    UIEvent<Vec2> onValueChanged;

    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    // 0..1 on each axis: (0, 0) shows the content's lower-left, (0, 1) its top.
    Vec2 normalizedPosition() const;
    void set_normalizedPosition(Vec2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void set_verticalNormalizedPosition(float v) {
        set_normalizedPosition({normalizedPosition().x, v});
    }
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void set_horizontalNormalizedPosition(float v) {
        set_normalizedPosition({v, normalizedPosition().y});
    }

    void LateUpdate() override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void Deserialize(const Fields& f) override;

private:
    // Content and view rectangles in the viewport's units.
    bool Bounds(Rect& view, Rect& contentRect) const;
    // How far the content must move to cover the view again.
    Vec2 Offset(Vec2 delta) const;
    void SetContentPosition(Vec2 p);
    const RectTransform* view() const;

    Vec2 dragStartPointer_, dragStartContent_, lastPosition_;
    Vec2 velocity_;
    bool dragging_ = false;
};

}  // namespace platform
