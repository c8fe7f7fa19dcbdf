#pragma once
// Lays out the active children of a rectangle in rows of fixed-size cells from its top
// edge, left to right, centred across, and grows the rectangle's height to the rows (the
// content of a vertical scroll view). Runs every LateUpdate, so added and removed
// children find their places in the same frame.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class GridLayoutGroup : public Component {
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    int constraintCount = 1;  // columns
    float paddingTop = 0;
    float paddingBottom = 0;
    bool fitHeight = true;

    void LateUpdate() override;
    // Places the children now.
    void Layout();
    void Deserialize(const Fields& f) override;
};

}  // namespace platform
