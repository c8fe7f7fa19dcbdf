#pragma once
// The renderer's place in the frame: in the Render phase it builds the frame on the CPU
// (cameras, renderers, effects, then the UI through the builders that joined it) and,
// when a GL context is active, hands it to the render thread and serves the screenshots
// asked for.
#include <functional>
#include <string>

#include "platform/render/DrawList.h"

namespace platform {

class RenderSystem {
public:
    // Builds everything the current scene would draw this frame.
    static void Build(FrameData& frame);
    // Build, hand over and read back screenshots (the Render hook).
    static void RenderFrame();

    // Extra builders run after the cameras' passes (the UI toolkit adds the canvases).
    using Builder = std::function<void(FrameData&)>;
    static bool AddBuilder(Builder b);

    // Writes the next rendered frame to `file` as PNG. Without GL nothing is drawn, so the
    // request is dropped with a warning.
    static void RequestScreenshot(const std::string& file);
    // A screenshot to take at frame `frame` of the run ("" for none).
    static void ScheduleScreenshot(const std::string& file, int frame);
    // The last frame handed over as a picture, once drawn; nullptr without GL.
    static std::unique_ptr<Texture2D> CaptureScreen();
    // The number of draws the last built frame issued.
    static size_t lastDrawCount();
};

}  // namespace platform
