#pragma once
#include "platform/core/Math.h"

namespace platform {

// What can take an animated or tweened colour (renderers, UI graphics).
class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    virtual Color animatedColor() const = 0;
    virtual void set_animatedColor(Color c) = 0;
};

}  // namespace platform
