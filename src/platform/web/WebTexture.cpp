/*
 * Decodes the body of a successful request into a texture, and returns null when the request or
 * decoding failed.
 */
#include "platform/web/WebTexture.h"

namespace platform {

std::shared_ptr<Texture2D> WebTexture::GetContent(const WebRequest& request) {
    if (request.result() != WebRequest::Result::Success) return nullptr;
    auto texture = std::make_shared<Texture2D>();
    if (!texture->LoadImage(request.bytes())) return nullptr;
    texture->Apply();
    return texture;
}

}  // namespace platform
