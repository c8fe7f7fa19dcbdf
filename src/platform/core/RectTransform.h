#pragma once
// The transform of a UI object: a rectangle placed by anchors inside its parent's rectangle.
// localPosition holds the anchored position (the pivot relative to the anchors' reference
// point); the UI toolkit turns anchors, pivot and size into the laid-out rectangle.
#include "platform/core/Transform.h"

namespace platform {

class RectTransform : public Transform {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    // The pivot's position relative to the anchors' reference point, in 3D.
    Vec3 anchoredPosition3D() const { return localPosition(); }
    void set_anchoredPosition3D(Vec3 p) { set_localPosition(p); }
    Vec2 anchoredPosition() const { return {localPosition().x, localPosition().y}; }
    void set_anchoredPosition(Vec2 p) { set_localPosition({p.x, p.y, localPosition().z}); }

    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void set_offsetMin(Vec2 v);
    void set_offsetMax(Vec2 v);

    void Deserialize(const Fields& fields) override;
};

}  // namespace platform
