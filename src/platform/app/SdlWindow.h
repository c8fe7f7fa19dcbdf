#pragma once
// An SDL window with an OpenGL 3.3 core context, which the render thread takes while the
// window is open (RenderThread): the window's events and sizes stay on this thread. With
// SDL_VIDEODRIVER=offscreen the same code renders without a display (EGL).
#include <string>

namespace platform {

class SdlWindow {
public:
    struct Options {
        int width = 540;
        int height = 960;
        bool fullscreen = false;
        bool resizable = true;
        bool vsync = true;
        std::string title = "Rondafel";
        std::string icon = "Icons/rondafel";  // a PNG in the content; none if missing
    };
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // False with `error` set when there is no video or no usable GL.
    bool Open(const Options& options, std::string& error);
    void Close();
    bool isOpen() const { return window_ != nullptr; }
    // Shows the last frame handed to the render thread, once it is drawn.
    void Swap();
    // Drawable size in pixels; also what Screen reports.
    void UpdateScreenSize();
    // Between the whole screen and the window (F11, Alt+Enter).
    void ToggleFullScreen();
    float pixelsPerPoint() const;
    void* handle() const { return window_; }

private:
    void* window_ = nullptr;
    void* context_ = nullptr;
    bool sdlVideo_ = false;
};

}  // namespace platform
