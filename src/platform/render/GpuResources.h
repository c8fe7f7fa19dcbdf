#pragma once
// The main thread's account of the GPU's copies: which textures and meshes the render
// thread holds, for which context and at which revision, and so what the next frame packet
// must send or free. The GL side keeps the GL names; this side never touches them.
#include <cstdint>

#include "platform/render/FramePacket.h"

namespace platform {

class GpuResources {
public:
    // A new context (0 for none): everything is sent to it anew, and nothing sent to an
    // older one is freed (it went with its context).
    static void SetContext(uint32_t context);
    // Adds to `packet` the frees since the last packet, and copies of what its plan draws
    // that the GPU does not hold as it is now.
    static void Pack(FramePacket& packet);
    // Destructors: the GPU's copy of the object goes with the next packet.
    static void Release(const Texture2D& texture);
    static void Release(const Mesh& mesh);
};

}  // namespace platform
