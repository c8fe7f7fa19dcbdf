#pragma once
// The screen (window or off-screen surface) the application draws to. Its size is the
// rendering resolution: the drawable's own size, or the one SetResolution asked for, in
// which case the renderer draws at that size and stretches the picture over the drawable.
#include "platform/core/Math.h"

namespace platform {

enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5
};

struct ScreenState {
    // Headless runs stand for a 1080x1920 portrait phone.
    int width = 1080;
    int height = 1920;
    int drawableWidth = 1080;
    int drawableHeight = 1920;
    bool resolutionSet = false;
    float dpi = 160;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    bool fullScreen = false;
};

class Screen {
public:
    // The rendering resolution in pixels.
    static int width() { return s.width; }
    static int height() { return s.height; }
    // What the window (or off-screen surface) has in pixels: what the player sees.
    static int drawableWidth() { return s.drawableWidth; }
    static int drawableHeight() { return s.drawableHeight; }
    static float dpi() { return s.dpi; }
    static ScreenOrientation orientation() { return s.orientation; }
    static void set_orientation(ScreenOrientation o) { s.orientation = o; }
    static bool fullScreen() { return s.fullScreen; }

    // Renders at `width` x `height` from now on, whatever the window's size; a size of 0 or
    // less in either axis is refused with a warning. On a phone the app always fills the
    // screen; on a desktop taking over the monitor in the middle of a run would be hostile,
    // so `fullScreen` is ignored: the window keeps the mode the command line chose.
    static void SetResolution(int width, int height, bool fullScreen);
    // Back to rendering at the drawable's size.
    static void ClearResolution();
    // A point in drawable pixels (from the lower left) in rendering pixels.
    static Vec2 FromDrawable(Vec2 p);

    // Backend use: the drawable size changed. A requested resolution stays.
    static void SetSize(int w, int h);
    static void SetFullScreen(bool f) { s.fullScreen = f; }

private:
    static inline ScreenState s;
};

}  // namespace platform
