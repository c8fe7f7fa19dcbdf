#pragma once
// Clips the graphics below it to its rectangle (a scroll view's viewport). Mask does the
// same here: masks in this game are rectangular.
#include "platform/core/Component.h"

namespace platform {

class RectMask2D : public Component {};
class Mask : public Component {
public:
    bool showMaskGraphic = true;
    void Deserialize(const Fields& f) override;
};

}  // namespace platform
