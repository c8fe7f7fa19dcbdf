/*
 * Runs the AdMob manager and its units against the simulated network and checks when they ask for
 * adverts, when they show them and what results they report. A test typically sets the network's
 * behaviour with Networks, creates a unit through mgr, then lets Run step the clock and update mgr
 * so that loads, time-outs and retries can happen. Results land in got through the recorder set as
 * OnResult. Run lengths stop just before and just after an expected moment, so changing a latency
 * or a wait means recomputing the times that follow it.
 */
#include <gtest/gtest.h>

#include "framework/ad/AdFixture.h"
#include "framework/ad/admob/ADBanner_ADMOB.h"
#include "framework/ad/admob/ADInterstitial_ADMOB.h"
#include "framework/ad/admob/ADMOBlNativeWindow.h"
#include "framework/ad/admob/ADMgr_ADMOB.h"
#include "framework/ad/admob/ADNative_ADMOB.h"
#include "framework/ad/admob/ADRewardedVideo_ADMOB.h"
#include "platform/ads/AdMob.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using namespace LumBasic::AD;
using R = ADBase::Result;

class ADMOBAdapterTest : public adtest::AdFixture {
protected:
    void SetUp() override {
        // The base set-up resets the networks and writes the unit lists, so it has to run before
        // OnInit reads them.
        AdFixture::SetUp();
        mgr.OnInit();
        // Without this, Run would advance the clock but never update mgr.
        Drive(mgr);
    }
    int Requests() { return platform::AdNetworks::AdMob().loadRequests(); }
    ADMgr_ADMOB mgr;
    // The recorders keep a reference to this vector, so it has to outlive the last result.
    std::vector<R> got;
};

TEST_F(ADMOBAdapterTest, APlayWaitsForTheLoadThenShowsAndRewards) {
    Networks("admob:latency=4,length=3");
    auto* rv = mgr.CreatRewardedVideo("rv1");
    ASSERT_NE(rv, nullptr);
    rv->OnResult = Recorder<>(got);
    Run(0.1f);
    EXPECT_EQ(Requests(), 1);
    rv->Play();
    // The clock reaches 3.9 s, just short of the load at 4 s, so the Play above is still pending.
    Run(3.8f);
    EXPECT_FALSE(rv->CanPlay());
    EXPECT_TRUE(got.empty());
    Run(3.5f);  // loaded at 4 s, shown at once, runs 3 s of game time
    EXPECT_EQ(got, std::vector<R>{R::Success});
}

TEST_F(ADMOBAdapterTest, APlayWithNothingLoadedFailsOnceAfterTenSeconds) {
    Networks("admob:latency=30");
    auto* rv = mgr.CreatRewardedVideo("rv1");
    rv->OnResult = Recorder<>(got);
    Run(0.1f);
    rv->Play();
    Run(5);
    rv->Play();  // a second request while one is pending changes nothing
    // Play was first called at 0.1 s and the clock now stops at 9.95 s; the next 0.2 s crosses
    // 10.1 s. Had the second Play restarted the wait, the Fail would come at about 15.1 s.
    Run(4.85f);
    EXPECT_TRUE(got.empty());
    Run(0.2f);
    EXPECT_EQ(got, std::vector<R>{R::Fail});
    Run(25);
    EXPECT_EQ(got.size(), 1u) << "the load that comes later shows nothing by itself";
    EXPECT_TRUE(rv->CanPlay());
}

TEST_F(ADMOBAdapterTest, AnUnansweredLoadIsRepeatedAfterFiftySeconds) {
    Networks("admob:latency=100");
    mgr.CreatRewardedVideo("rv1");
    Run(0.1f);
    EXPECT_EQ(Requests(), 1);
    // Stops at 49.9 s; the next 0.3 s carries the clock past 50 s.
    Run(49.8f, 0.1f);
    EXPECT_EQ(Requests(), 1);
    Run(0.3f);
    EXPECT_EQ(Requests(), 2);
}

// The waits after failed loads in a row: 5 s three times, then n x 5 s within 15..80 s.
TEST_F(ADMOBAdapterTest, FailedLoadsWaitLongerAndLongerUntilOneSucceeds) {
    Networks("admob:latency=0,loaderror=1,length=1");
    auto* rv = static_cast<ADRewardedVideo_ADMOB*>(mgr.CreatRewardedVideo("rv1"));
    // Steps frames until the unit's failure count has changed n times and notes the wait set after
    // each change. It updates mgr by hand because Frame alone does not. Loads must be set to fail
    // beforehand, or the loop never ends.
    auto delays = [&](auto* unit, int n) {
        std::vector<int> out;
        int seen = unit->continuousFailures();
        while (static_cast<int>(out.size()) < n) {
            Frame(0.05f);
            mgr.OnUpdate();
            if (unit->continuousFailures() != seen) {
                seen = unit->continuousFailures();
                out.push_back(static_cast<int>(std::lround(unit->nextLoadAt() - ADBase::Now())));
            }
        }
        return out;
    };
    EXPECT_EQ(delays(rv, 5), (std::vector<int>{5, 5, 5, 20, 25}));
    Networks("admob:latency=0,loaderror=0");
    // The fifth failure left a wait of 25 s, so 30 s covers it and the load that then succeeds.
    Run(30, 0.25f);
    ASSERT_TRUE(rv->CanPlay());
    EXPECT_EQ(rv->continuousFailures(), 0);
    // Set before Play so that the load following this show fails; the advert already held can
    // still be shown.
    Networks("admob:latency=0,loaderror=1,length=1");
    rv->Play();
    EXPECT_EQ(delays(rv, 1), std::vector<int>{5}) << "a success starts the count again";

    rv->Unload();
    auto* is = static_cast<ADInterstitial_ADMOB*>(mgr.CreatInterstitial("is1"));
    // The fourth failure gives 4 x 5 = 20 s and the sixteenth 80 s; the eighteenth would give 90 s
    // but is held at 80 s.
    auto longer = delays(is, 18);
    EXPECT_EQ(longer[3], 20);
    EXPECT_EQ(longer[14], 75);
    EXPECT_EQ(longer[15], 80);
    EXPECT_EQ(longer[17], 80);
}

TEST_F(ADMOBAdapterTest, InterstitialSucceedsOnceOpened) {
    Networks("admob:latency=1,length=2");
    auto* is = mgr.CreatInterstitial("is1");
    is->OnResult = Recorder<>(got);
    Run(1.2f);
    ASSERT_TRUE(is->CanPlay());
    is->Play();
    Run(0.05f);
    is->Play();  // while showing: nothing
    Run(2.5f);
    EXPECT_EQ(got, std::vector<R>{R::Success});

    Networks("admob:latency=1,showerror=1");
    // The first show ended at about 3.2 s and a new advert takes 1 s to load; the clock now
    // reaches 4.75 s, so it is ready.
    Run(1);
    ASSERT_TRUE(is->CanPlay());
    is->Play();
    Run(0.2f);
    EXPECT_EQ(got, (std::vector<R>{R::Success, R::Fail})) << "a refused show closes unopened";
    Networks("admob:showerror=0");
    is->Play();
    Run(3.5f);
    EXPECT_EQ(got, (std::vector<R>{R::Success, R::Fail, R::Success}))
        << "a new advert was loaded and shown";
}

TEST_F(ADMOBAdapterTest, BannerRefreshesWhileShownAndKeepsItThroughAFailedRefresh) {
    Networks("admob:latency=1");
    auto* banner = static_cast<ADBanner_ADMOB*>(mgr.CreatBanner("bn1"));
    banner->OnResult = Recorder<>(got);
    auto* view = banner->view();
    EXPECT_EQ(view->position(), platform::AdMobAdPosition::Top);
    EXPECT_FALSE(view->visible()) << "hidden until shown";
    Run(1.2f);
    banner->Play();
    EXPECT_TRUE(view->visible());
    EXPECT_EQ(view->loads(), 1);
    Run(6.2f);  // a refresh is requested after 5 s and shown 1 s later
    EXPECT_EQ(view->loads(), 2);
    EXPECT_TRUE(view->visible());

    Networks("admob:latency=1,loaderror=1");
    Run(5.2f);  // the next refresh goes out and fails
    int requests = Requests();
    // The failed refresh was requested at about 12 s. This run ends at 57.6 s and the 5.5 s one
    // below at 63.1 s, so the 50 s time-out falls between them.
    Run(45, 0.1f);
    EXPECT_EQ(Requests(), requests) << "no 5 s retry while a banner is shown";
    EXPECT_TRUE(view->visible());
    Run(5.5f, 0.1f);
    EXPECT_EQ(Requests(), requests + 1) << "the load time-out asks again";

    view->Click();
    Run(0.1f);
    EXPECT_EQ(got, std::vector<R>{R::Success}) << "an opened banner reports one Success";
    banner->Close();
    EXPECT_FALSE(view->visible());
}

TEST_F(ADMOBAdapterTest, NativeAdvertStaysUntilTheNextLoads) {
    Networks("admob:latency=1");
    auto* native = static_cast<ADNative_ADMOB*>(mgr.CreatNative("nt1"));
    native->OnResult = Recorder<>(got);
    Run(1.2f);
    native->Play();
    ADMOBlNativeWindow* window = native->shownWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->txt_des && window->img_main && window->btn_click)
        << "widgets from the template";
    EXPECT_EQ(window->txt_des->text(), "Test advert 1\nTap to find out more")
        << "a hyphen becomes a line break";
    ASSERT_NE(window->img_main->texture.get(), nullptr);
    EXPECT_EQ(window->img_main->texture->width(), 64);
    // A copy, because the text of this same window is rewritten when the next advert arrives.
    std::string first = window->txt_des->text();

    Networks("admob:latency=1,fill=0");
    Run(40, 0.1f);
    EXPECT_EQ(native->shownWindow(), window) << "still on screen";
    EXPECT_EQ(window->txt_des->text(), first);
    EXPECT_TRUE(got.empty()) << "no Fail while the shown advert stays";

    Networks("admob:latency=1,fill=1");
    Run(12, 0.1f);
    EXPECT_NE(window->txt_des->text(), first) << "the next loaded advert replaces it";
    native->Close();
    EXPECT_EQ(native->shownWindow(), nullptr);
}

// The fixture's list holds rv2 twice, so two units can claim it and a third request finds no entry
// left.
TEST_F(ADMOBAdapterTest, EntriesAreUsedOneUnitAtATime) {
    ADBase* a = mgr.CreatRewardedVideo("rv2");
    ADBase* b = mgr.CreatRewardedVideo("rv2");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr) << "the second entry with that id";
    EXPECT_EQ(mgr.CreatRewardedVideo("rv2"), nullptr);
    EXPECT_EQ(mgr.CreatInterstitialVideo("is1"), nullptr) << "no interstitial videos on AdMob";
    EXPECT_EQ(mgr.GetADType("bn1"), ADType::Banner);
    EXPECT_EQ(mgr.GetADType("nope"), ADType::None);
    // Unload marks the unit and the following OnUpdate drops it, so a must not be used after that.
    a->Unload();
    mgr.OnUpdate();
    EXPECT_NE(mgr.CreatRewardedVideo("rv2"), nullptr) << "an unloaded unit frees its entry";
}

TEST_F(ADMOBAdapterTest, WithoutAUnitListNothingIsKnown) {
    // The fixture's mgr has already read the good list, so a second manager is needed to meet the
    // broken text.
    WriteResource("ADMOBConfig_Android.json", "not json");
    ADMgr_ADMOB bare;
    bare.OnInit();
    EXPECT_EQ(bare.GetADType("rv1"), ADType::None);
    EXPECT_EQ(bare.CreatRewardedVideo("rv1"), nullptr);
}

}  // namespace
