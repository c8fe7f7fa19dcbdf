/*
 * Gives each active child a cell by its index among the active ones, then derives the container's
 * height from the rows used.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"

namespace platform {

PLATFORM_COMPONENT(GridLayoutGroup);

void GridLayoutGroup::Deserialize(const Fields& f) {
    f.Get("cellSize", cellSize);
    f.Get("spacing", spacing);
    f.Get("constraintCount", constraintCount);
    f.Get("paddingTop", paddingTop);
    f.Get("paddingBottom", paddingBottom);
    f.Get("fitHeight", fitHeight);
}

void GridLayoutGroup::LateUpdate() {
    Layout();
}

void GridLayoutGroup::Layout() {
    auto* self = TypeCast<RectTransform>(transform());
    if (!self) return;
    // At least one column, since the count divides below.
    int columns = std::max(1, constraintCount);
    float rowWidth = columns * cellSize.x + (columns - 1) * spacing.x;
    int n = 0;
    for (int i = 0; i < self->childCount(); ++i) {
        auto* child = TypeCast<RectTransform>(self->GetChild(i));
        if (!child || !child->gameObject()->activeSelf() || child->gameObject()->IsDestroyed())
            continue;
        // n counts only placed children, so inactive or destroyed ones leave no gap.
        int row = n / columns, col = n % columns;
        ++n;
        child->anchorMin = child->anchorMax = {0.5f, 1};
        child->pivot = {0.5f, 0.5f};
        child->sizeDelta = cellSize;
        // Offsets run from the top centre to the cell's centre. Three 100-wide columns with
        // spacing 10 make a row of 320, with centres at -110, 0 and 110.
        child->set_anchoredPosition(
            {-rowWidth / 2 + cellSize.x / 2 + col * (cellSize.x + spacing.x),
             -paddingTop - cellSize.y / 2 - row * (cellSize.y + spacing.y)});
    }
    if (!fitHeight) return;
    // Rounds up: 7 children in 3 columns need 3 rows. No children give 0 rows, leaving only the
    // padding.
    int rows = (n + columns - 1) / columns;
    float height =
        paddingTop + paddingBottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    // With anchors and pivot on its top edge the content grows downwards.
    self->sizeDelta = {self->sizeDelta.x, height};
}

}  // namespace platform
