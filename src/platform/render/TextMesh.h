#pragma once
// Text in the world, laid out in the object's xy plane (readable from a camera looking
// along +z), with the same font as the UI.
#include <string>

#include "platform/render/Font.h"
#include "platform/render/Renderer.h"

namespace platform {

class TextMesh : public Renderer {
public:
    std::string text;
    int fontSize = 13;
    // World height of one unit of font size is characterSize / 10.
    float characterSize = 1;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    Color color = Color::white();

    void Collect(CameraPass& pass) override;
    void Deserialize(const Fields& f) override;
};

}  // namespace platform
