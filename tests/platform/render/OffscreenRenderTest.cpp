// A small known scene drawn with real GL off screen, checked by sampling pixels.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/GLDevice.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/OffscreenWindowFixture.h"

using namespace platform;

namespace {

class OffscreenRenderTest : public testing_support::OffscreenWindowFixture {
protected:
    OffscreenRenderTest() : OffscreenWindowFixture(96, 160) {}
    static Color At(const Texture2D& t, int x, int y) { return t.GetPixel(x, y); }
    static void ExpectColor(Color c, Color want, const char* what) {
        EXPECT_NEAR(c.r, want.r, 0.03f) << what;
        EXPECT_NEAR(c.g, want.g, 0.03f) << what;
        EXPECT_NEAR(c.b, want.b, 0.03f) << what;
    }
    MeshRenderer* MakeBox(Vec3 pos, Color color, int layer = 0) {
        auto* g = GameObject::Create("box");
        g->set_layer(layer);
        g->transform()->set_position(pos);
        g->transform()->set_localScale({2, 2, 2});
        auto* r = g->AddComponent<MeshRenderer>();
        r->mesh = Mesh::Builtin("Cube");
        r->material().color = color;
        r->material().lit = false;
        return r;
    }
};

TEST_F(OffscreenRenderTest, CameraMeshesAndUiLandWhereProjected) {
    ASSERT_EQ(Screen::width(), 96);
    Camera* cam = MakeCamera({0, 0, 1, 1});
    MakeBox({0, 0, 0}, {1, 0, 0, 1});
    MakeBox({3, 3, 0}, {0, 1, 0, 1}, 8);
    cam->cullingMask = ~(1u << 8);  // the green box's layer is not drawn
    // A white square in the canvas's upper-left corner, over everything.
    auto* canvasObj = GameObject::Create("Canvas", nullptr, true);
    canvasObj->AddComponent<Canvas>();
    auto* sq = GameObject::Create("sq", canvasObj->transform(), true);
    auto* rt = dynamic_cast<RectTransform*>(sq->transform());
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->pivot = {0, 1};
    rt->sizeDelta = {20, 20};
    sq->AddComponent<Image>()->set_color(Color::white());
    Frame();
    auto shot = RenderSystem::CaptureScreen();
    ASSERT_NE(shot, nullptr);
    Vec3 centre = cam->WorldToScreenPoint({0, 0, 0});
    ExpectColor(At(*shot, static_cast<int>(centre.x), static_cast<int>(centre.y)), {1, 0, 0, 1},
                "red box");
    Vec3 green = cam->WorldToScreenPoint({3, 3, 0});
    ExpectColor(At(*shot, static_cast<int>(green.x), static_cast<int>(green.y)), {0, 0, 1, 1},
                "culled layer");
    ExpectColor(At(*shot, 90, 10), {0, 0, 1, 1}, "background");
    ExpectColor(At(*shot, 5, 155), {1, 1, 1, 1}, "UI square");
    ExpectColor(At(*shot, 25, 155), {0, 0, 1, 1}, "beside the UI square");
}

TEST_F(OffscreenRenderTest, ParticlesFaceTheCameraAndShadowsDarkenTheGround) {
    Camera* cam = MakeCamera({1, 1, 1, 1});
    auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
    ps->Stop();
    ps->Clear();
    ps->main.startSpeed = 0;
    ps->main.startSize = 3;
    ps->main.startColor = {1, 1, 0, 1};
    ps->main.startLifetime = 100;
    ps->shape.radius = 0;
    ps->fadeOut = false;
    ps->transform()->set_position({-2, -2, 0});
    ps->Emit(1);
    // A ball hovering over the ground plane at y = 2, seen from above by a second camera.
    auto* ball = GameObject::Create("ball");
    ball->transform()->set_position({2, 2.5f, 0});
    auto* shadow = ball->AddComponent<BlobShadow>();
    shadow->groundY = 2;
    shadow->size = 2;
    shadow->opacity = 1;
    cam->transform()->set_rotation(Quat::identity());
    Frame();
    auto shot = RenderSystem::CaptureScreen();
    ASSERT_NE(shot, nullptr);
    Vec3 p = cam->WorldToScreenPoint({-2, -2, 0});
    ExpectColor(At(*shot, static_cast<int>(p.x), static_cast<int>(p.y)), {1, 1, 0, 1},
                "particle centre");
    EXPECT_EQ(ps->particleCount(), 1);
    // The shadow lies flat in the xz plane: a camera looking down sees it dark.
    cam->transform()->set_position({2, 10, 0});
    cam->transform()->set_rotation(Quat::Euler(90, 0, 0));
    Frame();
    shot = RenderSystem::CaptureScreen();
    Vec3 s = cam->WorldToScreenPoint({2, 2, 0});
    Color under = At(*shot, static_cast<int>(s.x), static_cast<int>(s.y));
    EXPECT_LT(under.r, 0.5f) << "shadow centre";
    EXPECT_NEAR(At(*shot, 2, 2).r, 1.0f, 0.03f) << "away from the shadow";
}

TEST_F(OffscreenRenderTest, RenderTargetShowsThroughARawImage) {
    RenderTexture target(32, 32);
    Camera* preview = MakeCamera({0, 1, 0, 1});
    preview->targetTexture = &target;
    preview->depth = -1;
    Camera* main = MakeCamera({0, 0, 0, 1});
    main->cullingMask = 0;
    auto* canvasObj = GameObject::Create("Canvas", nullptr, true);
    canvasObj->AddComponent<Canvas>();
    auto* raw = GameObject::Create("raw", canvasObj->transform(), true);
    dynamic_cast<RectTransform*>(raw->transform())->sizeDelta = {40, 40};
    raw->AddComponent<RawImage>()->texture = &target;
    Frame();
    auto shot = RenderSystem::CaptureScreen();
    ASSERT_NE(shot, nullptr);
    ExpectColor(At(*shot, 48, 80), {0, 1, 0, 1}, "the preview in the middle");
    ExpectColor(At(*shot, 5, 5), {0, 0, 0, 1}, "the main camera's background");
}

// A texture sent once, then changed in two places of which only one is applied as a
// rectangle: the GPU copy takes that rectangle and nothing else, until the whole is applied.
TEST_F(OffscreenRenderTest, AnAppliedRectangleSendsThoseTexelsAlone) {
    MakeCamera({0, 0, 0, 1})->cullingMask = 0;
    Texture2D tex(4, 4, {1, 0, 0, 1});
    tex.filterMode = FilterMode::Point;
    auto* raw = CanvasPanel("raw");
    raw->AddComponent<RawImage>()->texture = &tex;
    Frame();
    // Texel (x, y) covers 24 x 40 window pixels from (24x, 40y).
    auto texel = [&](int x, int y) {
        auto shot = RenderSystem::CaptureScreen();
        return shot ? At(*shot, x * 24 + 12, y * 40 + 20) : Color::clear();
    };
    ExpectColor(texel(3, 3), {1, 0, 0, 1}, "first upload");
    tex.SetPixel(0, 0, {0, 0, 1, 1});
    tex.SetPixel(3, 3, {0, 1, 0, 1});
    tex.Apply(3, 3, 1, 1);
    Frame();
    ExpectColor(texel(3, 3), {0, 1, 0, 1}, "inside the applied rectangle");
    ExpectColor(texel(0, 0), {1, 0, 0, 1}, "outside it: not sent");
    tex.Apply();
    Frame();
    ExpectColor(texel(0, 0), {0, 0, 1, 1}, "the whole applied");
}

TEST_F(OffscreenRenderTest, ALowerResolutionIsStretchedOverTheWholeWindow) {
    Screen::SetResolution(48, 80, true);
    ASSERT_EQ(Screen::width(), 48);
    Camera* cam = MakeCamera({0, 0, 1, 1});
    MakeBox({0, 0, 0}, {1, 0, 0, 1});
    // A white panel over the left half of the picture.
    auto* half = CanvasPanel("half", {0.5f, 1});
    half->AddComponent<Image>()->set_color(Color::white());
    Frame();
    auto shot = RenderSystem::CaptureScreen();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), 96);  // the window, as the player sees it
    EXPECT_EQ(shot->height(), 160);
    ExpectColor(At(*shot, 5, 5), {1, 1, 1, 1}, "the panel, lower left");
    ExpectColor(At(*shot, 40, 155), {1, 1, 1, 1}, "the panel, upper left");
    ExpectColor(At(*shot, 90, 155), {0, 0, 1, 1}, "the background, upper right");
    ExpectColor(At(*shot, 90, 5), {0, 0, 1, 1}, "the background, lower right");
    // The box in the middle of the picture is in the middle of the window.
    Vec3 centre = cam->WorldToScreenPoint({0.6f, 0, 0});
    EXPECT_LT(centre.x, 48);
    ExpectColor(At(*shot, static_cast<int>(centre.x * 2), static_cast<int>(centre.y * 2)),
                {1, 0, 0, 1}, "the box right of the panel");
}

// Texts prewarmed with the digits show new numbers from the atlas as it is; other new
// characters are still rasterised when they come.
TEST_F(OffscreenRenderTest, PrewarmedGlyphsAreNotRasterisedAgain) {
    Font* font = Font::Default();
    if (!font) GTEST_SKIP() << "no font";
    MakeCamera({0, 0, 0, 1})->cullingMask = 0;
    auto* canvasObj = GameObject::Create("Canvas", nullptr, true);
    canvasObj->AddComponent<Canvas>();
    auto* label = GameObject::Create("label", canvasObj->transform(), true);
    dynamic_cast<RectTransform*>(label->transform())->sizeDelta = {90, 30};
    auto* text = label->AddComponent<Text>();
    text->fontSize = 23;  // a size no other test draws
    text->set_text("Gold");
    Text::PrewarmGlyphs("0123456789");
    uint64_t revision = font->atlas()->revision();
    text->set_text("Gold 9071");
    Frame();
    EXPECT_EQ(font->atlas()->revision(), revision);
    text->set_text("Gold QZ");
    Frame();
    EXPECT_NE(font->atlas()->revision(), revision);
}

// The instanced draws with base instances, and as a GL without them draws (each draw binds
// its block).
class InstancingTest : public OffscreenRenderTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        if (!GetParam()) setenv("RONDAFEL_GL_NO_BASE_INSTANCE", "1", 1);
        OffscreenRenderTest::SetUp();
    }
    void TearDown() override {
        OffscreenRenderTest::TearDown();
        unsetenv("RONDAFEL_GL_NO_BASE_INSTANCE");
    }
};

// Copies of a mesh in one look are one instanced draw: ten cost the GL calls of one, and
// each still lands where its own transform puts it.
TEST_P(InstancingTest, CopiesOfAMeshCostTheCallsOfOne) {
    Camera* cam = MakeCamera({0, 0, 1, 1});
    auto callsOfAFrame = [&] {
        Frame();  // uploads, first-use state and the frames in flight settle
        Frame();
        uint64_t before = GLDevice::callCount();
        Frame();
        return GLDevice::callCount() - before;
    };
    std::vector<MeshRenderer*> boxes{MakeBox({-2, -4, 0}, {1, 0, 0, 1})};
    for (auto* b : boxes)
        b->transform()->set_localScale({0.5f, 0.5f, 0.5f});
    uint64_t one = callsOfAFrame();
    for (int i = 1; i < 10; ++i) {
        Color c = i % 2 ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1};
        boxes.push_back(MakeBox({-2.0f + (i % 3) * 2, -4.0f + (i / 3) * 2.5f, 0}, c));
        boxes.back()->transform()->set_localScale({0.5f, 0.5f, 0.5f});
    }
    EXPECT_EQ(callsOfAFrame(), one);
    auto shot = RenderSystem::CaptureScreen();
    ASSERT_NE(shot, nullptr);
    for (int i = 0; i < 10; ++i) {
        Vec3 p = cam->WorldToScreenPoint(boxes[i]->transform()->position());
        ExpectColor(At(*shot, static_cast<int>(p.x), static_cast<int>(p.y)),
                    boxes[i]->material().color, "box");
    }
}

INSTANTIATE_TEST_SUITE_P(BaseInstance, InstancingTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) {
                             return p.param ? "WithBaseInstances" : "WithoutBaseInstances";
                         });

}  // namespace
