#pragma once
// The screen (window or off-screen surface) the application draws to.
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
    float dpi = 160;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    bool fullScreen = false;
};

class Screen {
public:
    static int width() { return s.width; }
    static int height() { return s.height; }
    static float dpi() { return s.dpi; }
    static ScreenOrientation orientation() { return s.orientation; }
    static void set_orientation(ScreenOrientation o) { s.orientation = o; }
    static bool fullScreen() { return s.fullScreen; }
    // Backend use: the drawable size changed.
    static void SetSize(int w, int h) {
        s.width = w;
        s.height = h;
    }
    static void SetFullScreen(bool f) { s.fullScreen = f; }

private:
    static inline ScreenState s;
};

}  // namespace platform
