#pragma once
// The GL side of the renderer: shaders, the GPU copies of meshes and textures, and the
// submission of a built frame. Active only while a GL context is current (a window or an
// off-screen surface); without one every call is a no-op and the renderer only builds.
#include <cstdint>
#include <memory>

#include "platform/render/DrawList.h"

namespace platform {

class Mesh;

class GLDevice {
public:
    // Called once the context is current / before it goes. False with `error` when the
    // context cannot run the renderer (too old a GL, a shader that does not compile).
    static bool Init(std::string& error);
    static void Shutdown();
    static bool Active();
    // The GL calls made so far (the difference over a frame is its cost in calls).
    static uint64_t callCount();

    static void Submit(const FrameData& frame);
    // Reads the default framebuffer's pixels (bottom row first) of the last submitted frame.
    static std::unique_ptr<Texture2D> ReadPixels(int width, int height);

    // Owners of GPU copies call these when they go.
    static void ReleaseTexture(Texture2D& t);
    static void ReleaseTarget(RenderTexture& t);
    static void ReleaseMesh(Mesh& m);
};

}  // namespace platform
