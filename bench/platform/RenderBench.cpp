#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/app/SdlWindow.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderThread.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIScene.h"

using namespace platform;

namespace {

RectTransform* RT(GameObject* g) {
    return dynamic_cast<RectTransform*>(g->transform());
}

GameObject* MakeCanvas() {
    auto* c = GameObject::Create("Canvas", nullptr, true);
    c->AddComponent<Canvas>();
    c->AddComponent<CanvasScaler>();
    return c;
}

// A grid of `count` images (every third a text) covering the 1080x1920 reference screen.
void FillCanvas(GameObject* canvas, int count) {
    int cols = 10, rows = (count + cols - 1) / cols;
    float w = 1080.0f / cols, h = 1920.0f / rows;
    for (int i = 0; i < count; ++i) {
        std::string name = "g";
        name += std::to_string(i);  // not "g" + ...: GCC 12 warns falsely on that
        auto* g = GameObject::Create(name, canvas->transform(), true);
        RT(g)->anchorMin = RT(g)->anchorMax = {0, 0};
        RT(g)->sizeDelta = {w * 0.9f, h * 0.9f};
        RT(g)->set_anchoredPosition({w * (i % cols + 0.5f), h * (i / cols + 0.5f)});
        if (i % 3 == 2) {
            auto* t = g->AddComponent<Text>();
            t->set_text("Gold " + std::to_string(i * 37));
            t->fontSize = 36;
        } else {
            g->AddComponent<Image>()->set_color({0.2f, 0.5f, 0.9f, 0.8f});
        }
    }
}

// The match's frame: a camera over 10 balls with shadows and trails, 300 live particles,
// and a full-screen UI of 150 graphics.
void BuildMatchScene() {
    auto* cam = GameObject::Create("cam");
    cam->transform()->set_position({0, 14, -12});
    cam->transform()->set_eulerAngles({50, 0, 0});
    cam->AddComponent<Camera>();
    GameObject::Create("light")->AddComponent<Light>();
    auto* arena = GameObject::Create("arena")->AddComponent<MeshRenderer>();
    arena->mesh = Mesh::Builtin("Cylinder");
    arena->transform()->set_localScale({12, 0.5f, 12});
    for (int i = 0; i < 10; ++i) {
        auto* ball = GameObject::Create("ball");
        ball->transform()->set_position({i - 5.0f, 0.5f, (i % 3) - 1.0f});
        auto* r = ball->AddComponent<MeshRenderer>();
        r->mesh = Mesh::Builtin("Sphere");
        r->material().color = {1, 0.3f, 0.2f, 1};
        ball->AddComponent<BlobShadow>();
        auto* trail = ball->AddComponent<TrailRenderer>();
        trail->minVertexDistance = 0.05f;
    }
    auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
    ps->Stop();
    ps->Clear();
    ps->main.startLifetime = 1000;
    ps->Emit(300);
    FillCanvas(MakeCanvas(), 150);
}

void Frames(Engine& engine, int n, double& t) {
    for (int i = 0; i < n; ++i) {
        t += 1.0 / 60;
        Time::BeginFrame(1.0f / 60, t);
        engine.RunFrame();
    }
}

// CPU time to build one frame's draw lists (cameras, renderers, effects, UI).
void BM_BuildFrame(benchmark::State& state) {
    Log::SetEchoInfo(false);
    Time::Reset();
    Engine engine;
    BuildMatchScene();
    double t = 0;
    // Trails fill up as the balls move for a second.
    for (int i = 0; i < 60; ++i) {
        for (auto* r : GameObject::FindObjectsOfType<TrailRenderer>())
            r->transform()->Translate({0, 0, 0.1f}, true);
        Frames(engine, 1, t);
    }
    FrameData frame;
    for (auto _ : state) {
        RenderSystem::Build(frame);
        benchmark::DoNotOptimize(frame.ui.data());
    }
    state.counters["draws"] = static_cast<double>(RenderSystem::lastDrawCount());
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMicrosecond);

// Build and hand the frame to the render thread (llvmpipe off screen): the main thread's
// part of a frame, which waits only while an earlier packet is still waiting.
void BM_BuildAndSubmitFrame(benchmark::State& state) {
    Log::SetEchoInfo(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlWindow window;
    SdlWindow::Options o;
    o.width = 540;
    o.height = 960;
    o.vsync = false;
    std::string error;
    if (!window.Open(o, error)) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    {
        Time::Reset();
        Engine engine;
        BuildMatchScene();
        double t = 0;
        Frames(engine, 2, t);
        FrameData frame;
        for (auto _ : state) {
            RenderSystem::Build(frame);
            RenderThread::Submit(frame);
            state.PauseTiming();
            window.Swap();  // the GPU's work is not this benchmark's
            state.ResumeTiming();
        }
    }
    window.Close();
    Screen::SetSize(1080, 1920);
}
BENCHMARK(BM_BuildAndSubmitFrame)->Unit(benchmark::kMicrosecond);

// Baseline for the ray-caster: walking the same UI without hit tests.
void BM_UICollect(benchmark::State& state) {
    Time::Reset();
    Engine engine;
    FillCanvas(MakeCanvas(), static_cast<int>(state.range(0)));
    std::vector<UIElement> out;
    for (auto _ : state) {
        UIScene::Collect(out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_UICollect)->Arg(500);

// One pointer ray-cast into a canvas of N graphics.
void BM_UIRaycast(benchmark::State& state) {
    Time::Reset();
    Engine engine;
    FillCanvas(MakeCanvas(), static_cast<int>(state.range(0)));
    unsigned seed = 7;
    for (auto _ : state) {
        seed = seed * 1664525u + 1013904223u;
        Vec2 p{static_cast<float>(seed % 1080), static_cast<float>((seed >> 12) % 1920)};
        benchmark::DoNotOptimize(UIScene::Raycast(p));
    }
}
BENCHMARK(BM_UIRaycast)->Arg(500);

}  // namespace
