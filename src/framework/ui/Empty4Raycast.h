#pragma once
// An invisible touch area: a graphic that draws nothing but still catches pointer rays.
#include "platform/ui/Graphic.h"

namespace LumBasic::UI {

class Empty4Raycast : public platform::Graphic {
public:
    void Populate(std::vector<platform::Vertex>& /*out*/, const platform::UIRect& /*frame*/,
                  platform::Color /*color*/) override {}
};

}  // namespace LumBasic::UI
