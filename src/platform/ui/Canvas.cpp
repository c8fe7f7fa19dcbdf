/*
 * Resolves how nested canvases relate and how large the UI is drawn. Root, sorting order and scale
 * are worked out on each call by climbing the parents, with nothing cached, so reparenting takes
 * effect at once. The scale comes from the CanvasScaler on the root canvas, computed from the
 * current screen size.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"

namespace platform {

PLATFORM_COMPONENT(Canvas);
PLATFORM_COMPONENT(CanvasScaler);
PLATFORM_COMPONENT(CanvasGroup);

namespace {
// Starts at the parent object, since a search from the canvas's own object would find the canvas
// itself.
Canvas* ParentCanvas(const Canvas* c) {
    GameObject* p = c->gameObject()->parent();
    return p ? p->GetComponentInParent<Canvas>(true) : nullptr;
}
}  // namespace

bool Canvas::isRootCanvas() const {
    return ParentCanvas(this) == nullptr;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (Canvas* p = ParentCanvas(c))
        c = p;
    return const_cast<Canvas*>(c);
}

// Climbs to the first canvas that overrides sorting, or to the root. Under a root of order 1, a
// nested canvas of order 5 yields 5 when overriding and 1 otherwise.
int Canvas::effectiveSortingOrder() const {
    const Canvas* c = this;
    while (!c->overrideSorting) {
        Canvas* p = ParentCanvas(c);
        if (!p) break;
        c = p;
    }
    return c->sortingOrder;
}

// A scaler on a nested canvas is ignored, and a disabled one on the root counts as none.
float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    auto* scaler = root->GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1;
    return scaler->ComputeScale(static_cast<float>(Screen::width()),
                                static_cast<float>(Screen::height()));
}

void Canvas::Deserialize(const Fields& f) {
    f.Get("renderMode", renderMode);
    f.Get("sortingOrder", sortingOrder);
    f.Get("overrideSorting", overrideSorting);
    f.Get("planeDistance", planeDistance);
    if (GameObject* cam = f.Has("worldCamera") ? f.Object("worldCamera") : nullptr)
        worldCamera = cam->GetComponent<Camera>();
}

float CanvasScaler::ComputeScale(float w, float h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    // Keeps zero sizes away from the divisions and logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
    // On a 2160x1920 screen with a 1080x1920 reference, sx is 2 and sy is 1: Expand gives 1,
    // Shrink gives 2, and a match of 0.5 gives about 1.41.
    float sx = w / referenceResolution.x, sy = h / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Interpolated in log space so that halving and doubling weigh the same.
    float m = Mathf::Clamp01(matchWidthOrHeight);
    // With sx 2, sy 0.5 and an even match this gives 1, where a plain average would give 1.25.
    return std::pow(2.0f, std::log2(sx) * (1 - m) + std::log2(sy) * m);
}

void CanvasScaler::Deserialize(const Fields& f) {
    f.Get("uiScaleMode", uiScaleMode);
    f.Get("referenceResolution", referenceResolution);
    f.Get("screenMatchMode", screenMatchMode);
    f.Get("matchWidthOrHeight", matchWidthOrHeight);
    f.Get("scaleFactor", scaleFactor);
}

void CanvasGroup::Deserialize(const Fields& f) {
    float a = alpha_;
    // Goes through the setter so that a loaded alpha is clamped to 0..1.
    if (f.Get("alpha", a)) set_alpha(a);
    f.Get("interactable", interactable);
    f.Get("blocksRaycasts", blocksRaycasts);
    f.Get("ignoreParentGroups", ignoreParentGroups);
}

}  // namespace platform
