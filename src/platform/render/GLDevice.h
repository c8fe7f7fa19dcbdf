#pragma once
// The GL side of the renderer: shaders, the GPU copies of meshes and textures, and the
// drawing of a frame packet. Everything here runs on the thread that has the context
// current (the render thread) but Active, callCount and limits; without a context none of
// it runs and the renderer only builds.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/FramePacket.h"

namespace platform {

class GLDevice {
public:
    // Called once the context is current / before it goes. False with `error` when the
    // context cannot run the renderer (too old a GL, a shader that does not compile).
    static bool Init(std::string& error);
    static void Shutdown();
    // From any thread.
    static bool Active();
    // The GL calls made so far (the difference over a frame is its cost in calls). From
    // the main thread, which waits for the frames it handed over to be drawn first.
    static uint64_t callCount();
    // What a frame's plan must respect (FramePlan::Build); known once Init succeeded.
    struct Limits {
        uint32_t maxInstances = 1, instanceAlign = 1;
    };
    static Limits limits();

    // Frees what the packet says went, sends what it carries and draws its plan into the
    // back buffer.
    static void Draw(const FramePacket& packet);
    // The default framebuffer's pixels (bottom row first), opaque.
    static void ReadPixels(int width, int height, std::vector<Color32>& out);
    // The meshes with GL names now (from the main thread once RenderThread::Finish
    // returned).
    static size_t heldMeshes();
};

}  // namespace platform
