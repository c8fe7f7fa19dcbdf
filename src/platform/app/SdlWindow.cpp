#include "platform/app/SdlWindow.h"

#include <SDL.h>
#include <stb_image.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

#include "platform/assets/Content.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderThread.h"

namespace platform {
namespace {
// The title bar's and the task bar's picture; a window without it is still a window.
void SetIcon(SDL_Window* window, const std::string& path) {
    auto file = Content::Resolve(path, {".png"});
    if (!file) return;
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(file->c_str(), &w, &h, &channels, 4);
    if (!pixels) return;
    if (SDL_Surface* icon =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    stbi_image_free(pixels);
}

#if defined(__SANITIZE_ADDRESS__)
// The GL driver keeps a few bytes until exit and is unloaded when the window closes;
// kept loaded, the leak checker can name it and its suppression applies.
void PinGlDriver() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* n = info->dlpi_name;
            for (const char* part : {"dri", "EGL", "GLX", "gallium", "glapi", "LLVM"})
                if (n && std::strstr(n, part)) dlopen(n, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
#else
void PinGlDriver() {}
#endif
}  // namespace

SdlWindow::~SdlWindow() {
    Close();
}

bool SdlWindow::Open(const Options& o, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return false;
    }
    sdlVideo_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!w) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        Close();
        return false;
    }
    window_ = w;
    if (!o.icon.empty()) SetIcon(w, o.icon);
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        Close();
        return false;
    }
    context_ = ctx;
    PinGlDriver();
    // The context is the render thread's from here on; events stay on this thread.
    SDL_GL_MakeCurrent(w, nullptr);
    RenderThread::Surface surface;
    surface.attach = [w, ctx, vsync = o.vsync](std::string& error) {
        if (SDL_GL_MakeCurrent(w, ctx) != 0) {
            error = std::string("cannot use the OpenGL context: ") + SDL_GetError();
            return false;
        }
        SDL_GL_SetSwapInterval(vsync ? 1 : 0);
        return true;
    };
    surface.detach = [w] {
        SDL_GL_MakeCurrent(w, nullptr);
        // SDL keeps a thread's current context in storage it frees by itself only for the
        // threads it started.
        SDL_TLSCleanup();
    };
    surface.swap = [w] { SDL_GL_SwapWindow(w); };
    if (!RenderThread::Start(std::move(surface), error)) {
        Close();
        return false;
    }
    Screen::SetFullScreen(o.fullscreen);
    UpdateScreenSize();
    return true;
}

void SdlWindow::ToggleFullScreen() {
    auto* w = static_cast<SDL_Window*>(window_);
    if (!w) return;
    bool full = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    if (SDL_SetWindowFullscreen(w, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("cannot change the full-screen mode: ") + SDL_GetError());
        return;
    }
    // The new size arrives as a window event, once the window manager has made the change.
    Screen::SetFullScreen(full);
}

void SdlWindow::Close() {
    if (context_) {
        // The render thread frees its GL names and lets the context go before it goes.
        RenderThread::Stop();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
        window_ = nullptr;
    }
    if (sdlVideo_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        sdlVideo_ = false;
    }
}

void SdlWindow::Swap() {
    RenderThread::Present();
}

void SdlWindow::UpdateScreenSize() {
    if (!window_) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    if (w > 0 && h > 0) Screen::SetSize(w, h);
}

float SdlWindow::pixelsPerPoint() const {
    if (!window_) return 1;
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &w, &h);
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &dw, &dh);
    return w > 0 ? static_cast<float>(dw) / w : 1;
}

}  // namespace platform
