#pragma once
// A picture download delivered as a texture.
#include <memory>

#include "platform/render/Texture2D.h"
#include "platform/web/WebRequest.h"

namespace platform {

class WebTexture {
public:
    // The finished request's body decoded (PNG or JPEG) at its own size; nullptr when the
    // request failed, is not done, or the body is no picture.
    static std::shared_ptr<Texture2D> GetContent(const WebRequest& request);
};

}  // namespace platform
