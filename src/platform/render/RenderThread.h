#pragma once
// The thread that owns the GL context while a window (or an off-screen surface) is open:
// it draws the frames the main thread hands over as packets, swaps, and reads pixels back.
// The main thread builds each frame and packs it (FramePlan, GpuResources) while the
// previous one is drawn; at most one packet waits while another is drawn, so the CPU never
// runs ahead of the rasteriser by more than that. Every call here is the main thread's;
// the surface's functions run on the render thread. Without a surface no thread exists.
#include <functional>
#include <memory>
#include <string>

#include "platform/render/DrawList.h"

namespace platform {

class RenderThread {
public:
    // How the render thread takes the window's context, lets it go, and shows a frame.
    struct Surface {
        std::function<bool(std::string& error)> attach;  // makes the context current
        std::function<void()> detach;                    // last, also after a failed attach
        std::function<void()> swap;
    };
    // Starts the thread and waits for it to take the context and initialise GL; false with
    // `error` (and no thread) when it cannot.
    static bool Start(Surface surface, std::string& error);
    // Draws what was handed over, frees the GL names on the render thread, lets the context
    // go and ends the thread. Nothing happens without one.
    static void Stop();
    static bool running();

    // Packs the frame and hands it over; waits while a packet is still waiting.
    static void Submit(const FrameData& frame);
    // Shows the last frame handed over, once it is drawn.
    static void Present();
    // The window's pixels (bottom row first) once every frame handed over is drawn, before
    // the next swap; nullptr without a thread.
    static std::unique_ptr<Texture2D> ReadPixels(int width, int height);
    // Waits until the render thread has done everything handed to it.
    static void Finish();
};

}  // namespace platform
