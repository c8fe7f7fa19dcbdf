#pragma once
// The UI as the screen shows it: every visible graphic of every canvas in drawing order,
// with its frame, final colour and clipping. Drawing and the pointer ray-caster both
// read it, so what is hit is always what is seen on top.
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UILayout.h"

namespace platform {

class Canvas;
class Graphic;

struct UIElement {
    Graphic* graphic = nullptr;
    UIRect frame;
    Color color;
    int sortingOrder = 0;
    bool blocksRaycasts = true;
    bool clip = false;
    Rect clipRect;
    Canvas* canvas = nullptr;  // the root canvas
};

class UIScene {
public:
    // Bottom first.
    static void Collect(std::vector<UIElement>& out);
    // Every graphic under the point, top-most first.
    static std::vector<RaycastResult> RaycastAll(Vec2 screen);
    static RaycastResult Raycast(Vec2 screen);
    // Adds the canvases' batches to the frame.
    static void Build(FrameData& frame);
};

}  // namespace platform
