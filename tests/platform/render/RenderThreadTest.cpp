// The hand-over between the main thread and the render thread, with real GL off screen: a
// frame draws what was packed, freed objects lose their GL names, and a read waits for the
// last frame. Where the order matters the render thread is held at a swap, so that the main
// thread's changes are made before it draws.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/GLDevice.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderThread.h"
#include "platform/ui/Image.h"
#include "support/OffscreenWindowFixture.h"

using namespace platform;

namespace {

class RenderThreadTest : public testing_support::OffscreenWindowFixture {
protected:
    RenderThreadTest() : OffscreenWindowFixture(96, 160) {}

    void TearDown() override {
        OpenGate();
        if (context_) {
            RenderThread::Stop();
            SDL_GL_DeleteContext(context_);
        }
        OffscreenWindowFixture::TearDown();
    }

    // The window's render thread again, on a context of the test's whose swaps wait for
    // OpenGate.
    void HoldSwaps() {
        auto* w = static_cast<SDL_Window*>(window_.handle());
        RenderThread::Stop();
        context_ = SDL_GL_CreateContext(w);
        ASSERT_NE(context_, nullptr) << SDL_GetError();
        SDL_GL_MakeCurrent(w, nullptr);
        RenderThread::Surface s;
        s.attach = [w, c = context_](std::string& error) {
            if (SDL_GL_MakeCurrent(w, c) == 0) return true;
            error = SDL_GetError();
            return false;
        };
        s.detach = [w] {
            SDL_GL_MakeCurrent(w, nullptr);
            SDL_TLSCleanup();
        };
        s.swap = [this, w] {
            std::unique_lock lock(gateMutex_);
            gateChanged_.wait(lock, [&] { return gateOpen_; });
            SDL_GL_SwapWindow(w);
        };
        std::string error;
        ASSERT_TRUE(RenderThread::Start(std::move(s), error)) << error;
    }
    void OpenGate() {
        {
            std::lock_guard lock(gateMutex_);
            gateOpen_ = true;
        }
        gateChanged_.notify_all();
    }

    // The middle of the window's left and right halves, in the last frame handed over.
    static std::pair<Color, Color> Halves() {
        auto shot = RenderSystem::CaptureScreen();
        if (!shot) return {Color::clear(), Color::clear()};
        return {shot->GetPixel(24, 80), shot->GetPixel(72, 80)};
    }
    static void ExpectColor(Color c, Color want, const char* what) {
        EXPECT_NEAR(c.r, want.r, 0.03f) << what;
        EXPECT_NEAR(c.g, want.g, 0.03f) << what;
        EXPECT_NEAR(c.b, want.b, 0.03f) << what;
    }

private:
    SDL_GLContext context_ = nullptr;
    std::mutex gateMutex_;
    std::condition_variable gateChanged_;
    bool gateOpen_ = false;
};

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kBlack{0, 0, 0, 1};

TEST_F(RenderThreadTest, ATextureChangedAfterPackingIsDrawnAsItWasPacked) {
    ASSERT_NO_FATAL_FAILURE(HoldSwaps());
    MakeCamera(kBlack)->cullingMask = 0;
    Texture2D tex(2, 2, kRed);
    tex.filterMode = FilterMode::Point;
    auto* raw = CanvasPanel("raw");
    raw->AddComponent<RawImage>()->texture = &tex;
    auto fill = [&](Color c) {
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                tex.SetPixel(x, y, c);
        tex.Apply();
    };
    Frame();
    RenderThread::Present();  // the render thread waits at this swap
    fill(kGreen);
    Frame();
    fill(kBlue);  // after the second frame was packed, before it is drawn
    OpenGate();
    ExpectColor(Halves().first, kGreen, "the frame as packed");
    Frame();
    ExpectColor(Halves().first, kBlue, "the next frame");
}

TEST_F(RenderThreadTest, AReadWaitsForTheLastFrameHandedOver) {
    ASSERT_NO_FATAL_FAILURE(HoldSwaps());
    Camera* cam = MakeCamera(kRed);
    Frame();
    RenderThread::Present();
    cam->backgroundColor = kGreen;
    Frame();
    std::thread opener([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        OpenGate();
    });
    Color seen = Halves().second;
    opener.join();
    ExpectColor(seen, kGreen, "the second frame");
}

// The GL names go with the mesh; a mesh made later where it was is sent as a new one.
TEST_F(RenderThreadTest, AMeshBornAtAFreedMeshsAddressIsSentAnew) {
    MakeCamera(kBlack);
    auto* r = GameObject::Create("quad")->AddComponent<MeshRenderer>();
    r->material().color = kRed;
    r->material().lit = false;
    // A quad over one half of the view (x from x0 to x1 of the camera's -3..3).
    auto makeQuad = [](Mesh& m, float x0, float x1) {
        m.vertices = {{x0, -5, 0}, {x1, -5, 0}, {x1, 5, 0}, {x0, 5, 0}};
        m.triangles = {0, 2, 1, 0, 3, 2};
        m.RecalculateNormals();
        m.RecalculateBounds();
    };
    std::optional<Mesh> slot;
    makeQuad(slot.emplace(), -3, 0);
    const Mesh* address = &*slot;
    r->mesh = &*slot;
    Frame();
    auto [left, right] = Halves();
    ExpectColor(left, kRed, "the first quad");
    ExpectColor(right, kBlack, "beside it");
    size_t held = GLDevice::heldMeshes();

    slot.reset();
    Frame();
    RenderThread::Finish();
    EXPECT_EQ(GLDevice::heldMeshes(), held - 1) << "the freed mesh's GL names";

    makeQuad(slot.emplace(), 0, 3);
    ASSERT_EQ(&*slot, address);
    r->mesh = &*slot;
    Frame();
    std::tie(left, right) = Halves();
    ExpectColor(left, kBlack, "where the first quad was");
    ExpectColor(right, kRed, "the second quad");
    EXPECT_EQ(GLDevice::heldMeshes(), held);
}

}  // namespace
