#pragma once
// The root of a UI: every graphic below it draws in screen space, in hierarchy order,
// over the cameras' pictures. Canvases are drawn by sorting order; a nested canvas with
// overrideSorting takes its own place in that order.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Camera;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;
    // ScreenSpaceCamera: drawn right after this camera (by the camera's depth); the
    // layout is the same as an overlay's.
    Camera* worldCamera = nullptr;
    float planeDistance = 100;

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Sorting order in force: its own when root or overriding, else its parent canvas's.
    int effectiveSortingOrder() const;
    // UI units to screen pixels (set by the CanvasScaler; 1 without one).
    float scaleFactor() const;

    void Deserialize(const Fields& f) override;
};

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

// Scales a root canvas with the screen so that layouts made for the reference resolution
// fit any phone: the factor follows the width (match 0), the height (match 1) or between.
class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;  // ConstantPixelSize

    float ComputeScale(float screenWidth, float screenHeight) const;
    void Deserialize(const Fields& f) override;
};

// Fades and locks a whole subtree: alpha multiplies every graphic's, interactable false
// disables the selectables below, blocksRaycasts false lets pointers pass through.
class CanvasGroup : public Component {
public:
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    float alpha() const { return alpha_; }
    void set_alpha(float a) { alpha_ = Mathf::Clamp01(a); }
    void Deserialize(const Fields& f) override;

private:
    float alpha_ = 1;
};

}  // namespace platform
