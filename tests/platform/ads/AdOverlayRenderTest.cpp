// The advert overlay drawn with real GL off screen: it covers the screen, with its close
// button in the top right corner.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ads/AdMob.h"
#include "platform/ads/AdNetworks.h"
#include "platform/ads/AdOverlay.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture2D.h"
#include "support/OffscreenWindowFixture.h"

using namespace platform;

namespace {

class AdOverlayRenderTest : public testing_support::OffscreenWindowFixture {
protected:
    // The pixel positions probed in the test are chosen for this size of 108 by 192; a change here
    // moves them all.
    AdOverlayRenderTest() : OffscreenWindowFixture(108, 192) {}
    void SetUp() override {
        OffscreenWindowFixture::SetUp();
        AdNetworks::Reset();
    }
    void TearDown() override {
        // The presenter is static state and would outlive the test, so it is cleared while the
        // engine still stands.
        SimulatedAdNetwork::SetPresenter(nullptr);
        AdNetworks::Reset();
        OffscreenWindowFixture::TearDown();
    }
};

TEST_F(AdOverlayRenderTest, CoversTheScreenWithACloseButton) {
    auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
    // Pure green makes the cover measurable: a pixel the overlay misses keeps a green value of 1.
    cam->backgroundColor = {0, 1, 0, 1};
    AdOverlay::InstallInto(engine());
    std::string error;
    ASSERT_TRUE(AdNetworks::Configure("admob:latency=0,length=5", error));
    auto ad = AdMobRewardedAd::Create("unit");
    ad->LoadAd({});
    // With latency=0 the load is answered in this frame, which gives Show an advert to present.
    Frame();
    ad->Show();
    Advance(0.3f);
    auto shot = RenderSystem::CaptureScreen();
    ASSERT_NE(shot, nullptr);
    if (const char* out = std::getenv("RONDAFEL_AD_SHOT")) {
        auto png = shot->EncodeToPNG();
        FILE* f = std::fopen(out, "wb");
        if (f) {
            std::fwrite(png.data(), 1, png.size(), f);
            std::fclose(f);
        }
    }
    Color middle = shot->GetPixel(54, 60);
    EXPECT_LT(middle.g, 0.2f) << "the green scene is covered";
    // Rows count from the bottom, so this point is 6 pixels below the top edge and 22 in from the
    // right. Red and blue are checked because the green scene has neither.
    Color close = shot->GetPixel(86, 186);
    EXPECT_GT(close.r, 0.6f) << "the close button";
    EXPECT_GT(close.b, 0.6f);
}

}  // namespace
