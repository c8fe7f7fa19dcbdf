/*
 * Turns the scene's enabled components into one frame of draw lists and hands it to the render
 * thread. An installer hooks RenderFrame into the engine's Render phase; it calls Build, which
 * makes one pass per active camera, lets renderers and blob shadows add their draws to it, then
 * runs the registered builders. Screenshot requests wait in a list until a frame has been
 * submitted. These lists and the draw count are file-wide state without locks, so the calls belong
 * on one thread.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderThread.h"
#include "platform/render/Renderer.h"

namespace platform {
namespace {
// Function statics are created on first use, so another file's static initialiser can call
// AddBuilder before this file's own statics are set up.
std::vector<RenderSystem::Builder>& Builders() {
    static std::vector<RenderSystem::Builder> b;
    return b;
}
std::vector<std::string>& Pending() {
    static std::vector<std::string> p;
    return p;
}
std::pair<std::string, int>& Scheduled() {
    static std::pair<std::string, int> s{"", 0};
    return s;
}
size_t g_draws = 0;

[[maybe_unused]] const bool installed = Engine::AddInstaller([](Engine& e) {
    Pending().clear();
    e.AddHook(FramePhase::Render, &RenderSystem::RenderFrame);
});

// What a frame draws, from the engine's lists of enabled components (in scene order): the
// scene is not walked.
template <typename T>
const std::vector<Component*>& Enabled() {
    return Engine::Get().lists().Of<T>(ComponentLists::Holds::Enabled);
}
}  // namespace

bool RenderSystem::AddBuilder(Builder b) {
    Builders().push_back(std::move(b));
    return true;
}

void RenderSystem::Build(FrameData& frame) {
    frame.Clear();
    frame.width = Screen::width();
    frame.height = Screen::height();
    frame.outputWidth = Screen::drawableWidth();
    frame.outputHeight = Screen::drawableHeight();
    frame.time = Time::time();
    std::vector<Camera*> cameras;
    for (Component* c : Enabled<Camera>())
        if (c->isActiveAndEnabled()) cameras.push_back(static_cast<Camera*>(c));
    Light* light = nullptr;
    // The first active light in scene order wins; without one, frame.light stays as Clear left it.
    for (Component* c : Enabled<Light>())
        if (!light && c->isActiveAndEnabled()) light = static_cast<Light*>(c);
    if (light) {
        frame.light.direction = light->direction();
        frame.light.color = light->color;
        frame.light.intensity = light->intensity;
        frame.light.ambient = light->ambient;
    }
    // Stable, so cameras of equal depth keep their scene order; the passes are appended in the
    // sorted order.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    for (Camera* cam : cameras) {
        CameraPass& pass = frame.passes.emplace_back();
        pass.camera = cam;
        pass.view = cam->worldToCameraMatrix();
        pass.projection = cam->projectionMatrix();
        pass.position = cam->transform()->position();
        pass.viewport = cam->pixelRect();
        pass.target = cam->targetTexture;
        pass.clearColor = cam->clearFlags == CameraClearFlags::SolidColor ||
                          cam->clearFlags == CameraClearFlags::Skybox;
        pass.clearDepth = cam->clearFlags != CameraClearFlags::Nothing;
        pass.background = cam->backgroundColor;
        // The layer picks one bit of the camera's mask: layer 5 tests the bit of value 32. The &
        // 31 keeps the shift below 32, beyond which it would be undefined.
        auto seen = [cam](Component* c) {
            return c->isActiveAndEnabled() &&
                   (cam->cullingMask & (1u << (c->gameObject()->layer() & 31)));
        };
        for (Component* r : Enabled<Renderer>())
            if (seen(r)) static_cast<Renderer*>(r)->Collect(pass);
        for (Component* s : Enabled<BlobShadow>())
            if (seen(s)) static_cast<BlobShadow*>(s)->Collect(pass);
        // Sorting order decides first, then render queue, then distance with the nearest first, so
        // the depth test can reject what near surfaces hide. The transparent, effects and overlay
        // lists are not sorted here.
        std::stable_sort(pass.opaque.begin(), pass.opaque.end(),
                         [](const MeshDraw& a, const MeshDraw& b) {
                             if (a.sortingOrder != b.sortingOrder)
                                 return a.sortingOrder < b.sortingOrder;
                             if (a.material->renderQueue != b.material->renderQueue)
                                 return a.material->renderQueue < b.material->renderQueue;
                             return a.distance < b.distance;
                         });
    }
    // Run once every camera's pass is filled, so a builder can read or extend them all.
    for (auto& b : Builders())
        b(frame);
    size_t n = frame.ui.size();
    for (auto& p : frame.passes)
        n += p.opaque.size() + p.transparent.size() + p.effects.size() + p.overlay.size();
    g_draws = n;
}

void RenderSystem::ScheduleScreenshot(const std::string& file, int frame) {
    Scheduled() = {file, frame};
}

void RenderSystem::RenderFrame() {
    const auto& [scheduled, atFrame] = Scheduled();
    // Checked before the render thread test below, so a scheduled shot still gets its warning in a
    // run without a renderer. The equality lets it fire only in the frame of that number.
    if (!scheduled.empty() && Time::frameCount() == atFrame) RequestScreenshot(scheduled);
    if (!RenderThread::running()) {
        for (auto& file : Pending())
            Log::Warning("no renderer in this run: screenshot " + file + " not taken");
        Pending().clear();
        return;
    }
    static FrameData frame;  // reused: its vectors keep their capacity from frame to frame
    Build(frame);
    RenderThread::Submit(frame);
    if (Pending().empty()) return;
    // The read is queued behind the draw just submitted and waited for, so the picture shows this
    // frame. One read serves every file asked for.
    auto shot = CaptureScreen();
    for (auto& file : Pending())
        if (shot && shot->WritePNG(file)) Log::Info("screenshot written to " + file);
    Pending().clear();
}

void RenderSystem::RequestScreenshot(const std::string& file) {
    Pending().push_back(file);
}

// The capture is what the player sees: the window's pixels, after a lower rendering
// resolution was stretched over them.
std::unique_ptr<Texture2D> RenderSystem::CaptureScreen() {
    return RenderThread::ReadPixels(Screen::drawableWidth(), Screen::drawableHeight());
}

size_t RenderSystem::lastDrawCount() {
    return g_draws;
}

// Appends six vertices: two triangles sharing the diagonal from corner 0 to corner 2, so the
// corners must be given in order round the quad.
void AddQuad(std::vector<Vertex>& out, const Vec3 p[4], const Vec2 uv[4], Color32 c) {
    static constexpr int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order)
        out.push_back({p[i], uv[i], c});
}

}  // namespace platform
