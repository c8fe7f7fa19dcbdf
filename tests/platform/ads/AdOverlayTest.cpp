/*
 * Drives the advert overlay through its scene objects, without looking at pixels. SetUp configures
 * an AdMob network that answers at once, installs the overlay and leaves a rewarded advert of 3
 * seconds on show, so each test starts with the panel open. The tests then find objects by path,
 * press buttons through onClick and read the counters that the advert's handlers raise.
 */
#include <gtest/gtest.h>

#include "platform/ads/AdMob.h"
#include "platform/ads/AdNetworks.h"
#include "platform/ads/AdOverlay.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace {

using namespace platform;

// The window's overlay, installed here by hand (tests run headless).
class AdOverlayTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AdNetworks::Reset();
        std::string error;
        ASSERT_TRUE(AdNetworks::Configure("admob:latency=0,length=3", error));
        AdOverlay::InstallInto(engine());
        ad = AdMobRewardedAd::Create("unit");
        ad->OnUserEarnedReward.Add([this](const AdMobReward&) { ++rewards; });
        ad->OnAdClosed.Add([this] { ++closed; });
        ad->LoadAd({});
        Frame();
        ad->Show();
        // These 0.2 seconds count towards the advert's 3, which matters for the countdown sums in
        // the tests.
        Advance(0.2f);
    }
    void TearDown() override {
        SimulatedAdNetwork::SetPresenter(nullptr);
        ad.reset();
        AdNetworks::Reset();
        EngineFixture::TearDown();
    }
    std::shared_ptr<AdMobRewardedAd> ad;
    int rewards = 0, closed = 0;
};

TEST_F(AdOverlayTest, NamesTheNetworkAndKindAndCountsDownToTheReward) {
    auto* title = GameObject::Find("AdOverlay/Panel/Title/Text");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<Text>()->text(), "AdMob test advert\nrewarded video");
    auto* count = GameObject::Find("AdOverlay/Panel/Countdown/Text")->GetComponent<Text>();
    EXPECT_EQ(count->text(), "3");
    Advance(1.5f);
    // After 1.7 of 3 seconds, 1.3 remain and the text shows 2, so the countdown rounds up. The
    // next step brings the total to 3.2 seconds, past the end.
    EXPECT_EQ(count->text(), "2");
    EXPECT_EQ(closed, 0);
    Advance(1.5f);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(GameObject::Find("AdOverlay"), nullptr);
}

TEST_F(AdOverlayTest, ClosingEarlyForfeitsTheReward) {
    auto* close = GameObject::Find("AdOverlay/Panel/Close");
    ASSERT_NE(close, nullptr);
    close->GetComponent<Button>()->onClick.Invoke();
    Advance(0.1f);
    // Closing by hand still reports the close exactly once; only the reward is lost.
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(GameObject::Find("AdOverlay"), nullptr);
}

TEST_F(AdOverlayTest, AShownBannerIsAStripThatOpensWhenTapped) {
    auto banner = AdMobBannerView::Create("b", AdMobAdSize::SmartBanner, AdMobAdPosition::Bottom);
    int opened = 0;
    banner->OnAdOpening.Add([&] { ++opened; });
    banner->LoadAd({});
    Frame();
    Frame();
    EXPECT_EQ(GameObject::Find("AdBanner"), nullptr) << "loaded but not shown";
    banner->Show();
    Frame();
    auto* strip = GameObject::Find("AdBanner/Strip");
    ASSERT_NE(strip, nullptr);
    // The banner shares the screen with the rewarded advert from SetUp, which is still within its
    // 3 seconds.
    strip->GetComponent<Button>()->onClick.Invoke();
    Frame();
    EXPECT_EQ(opened, 1);
    banner->Hide();
    Frame();
    Frame();
    EXPECT_EQ(GameObject::Find("AdBanner"), nullptr);
}

}  // namespace
