/*
 * Runs the Mintegral manager and its units against the simulated SDK and checks loading, showing,
 * retries and the results reported. Most tests set latencies with Networks and let Run move the
 * clock past the expected moments; others raise the SDK's onNativeLoaded event by hand to control
 * exactly what a native unit receives. Because events go to all units of a kind, a test with two
 * such units has to expect results on both listeners. The last test also needs a local HTTP
 * server, since the native window fetches its pictures from the addresses in the campaign.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/ad/AdFixture.h"
#include "framework/ad/mintegral/ADMgr_Mintegral.h"
#include "framework/ad/mintegral/ADNative_Mintegral.h"
#include "framework/ad/mintegral/MintegralNativeWindow.h"
#include "platform/ads/Mintegral.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/LoopbackHttpServer.h"

namespace {

using namespace LumBasic::AD;
using platform::MintegralSdk;
using R = ADBase::Result;

class MintegralAdapterTest : public adtest::AdFixture {
protected:
    void SetUp() override {
        AdFixture::SetUp();
        mgr.OnInit();
        Drive(mgr);
    }
    // Counts loads for the whole network, so a test with two units sees their sum.
    int Requests() { return platform::AdNetworks::Mintegral().loadRequests(); }
    ADMgr_Mintegral mgr;
};

TEST_F(MintegralAdapterTest, InitialisesAndRegistersEveryUnit) {
    EXPECT_TRUE(MintegralSdk::initialized());
    auto units = MintegralSdk::RegisteredUnits();
    // Sorted so that the comparison does not depend on the order of registration.
    std::sort(units.begin(), units.end());
    EXPECT_EQ(units, (std::vector<std::string>{"m-aw1", "m-is1", "m-iv1", "m-nt1", "m-nt2", "m-rv1",
                                               "m-rv2"}));
    EXPECT_EQ(mgr.GetADType("m-iv1"), ADType::InterstitialVideo);
    EXPECT_EQ(mgr.CreatBanner(""), nullptr) << "no banners on Mintegral";
}

// The SDK's events are global: every unit of a kind hears every event of that kind.
TEST_F(MintegralAdapterTest, RewardedUnitsShareTheNetworksEvents) {
    Networks("mintegral:latency=1,length=2");
    auto* a = mgr.CreatRewardedVideo("m-rv1");
    auto* b = mgr.CreatRewardedVideo("m-rv2");
    std::vector<R> gotA, gotB;
    a->OnResult = Recorder<>(gotA);
    b->OnResult = Recorder<>(gotB);
    Run(1.2f);
    EXPECT_TRUE(a->CanPlay());
    EXPECT_TRUE(b->CanPlay());
    a->Play();
    Run(2.5f);
    EXPECT_EQ(gotA, std::vector<R>{R::Success});
    EXPECT_EQ(gotB, std::vector<R>{R::Success}) << "one close event, a result from both";
}

TEST_F(MintegralAdapterTest, ARewardedUnitStartsReadyWhenTheNetworkHoldsAVideo) {
    Networks("mintegral:latency=0");
    // Asks the SDK directly, before a unit exists, and Frame lets the answer arrive. The unit
    // created afterwards missed that load event, so it has to learn of the held video from the
    // network itself.
    MintegralSdk::RequestRewardedVideo("m-rv1");
    Frame();
    auto* rv = mgr.CreatRewardedVideo("m-rv1");
    EXPECT_TRUE(rv->CanPlay()) << "before its first update";
}

TEST_F(MintegralAdapterTest, EarlyClosedRewardedVideoFails) {
    Networks("mintegral:latency=0,earlyclose=1,length=2");
    auto* rv = mgr.CreatRewardedVideo("m-rv1");
    std::vector<R> got;
    rv->OnResult = Recorder<>(got);
    Run(0.1f);
    rv->Play();
    // Shorter than the 2 s video, so the Fail comes from the early close and not from the end of a
    // full run.
    Run(1.5f);
    EXPECT_EQ(got, std::vector<R>{R::Fail});
}

TEST_F(MintegralAdapterTest, InterstitialKindsSucceedWhenDismissed) {
    Networks("mintegral:latency=0.5,length=1");
    auto* iv = mgr.CreatInterstitialVideo("m-iv1");
    auto* is = mgr.CreatInterstitial("m-is1");
    std::vector<R> gotIv, gotIs;
    iv->OnResult = Recorder<>(gotIv);
    is->OnResult = Recorder<>(gotIs);
    iv->Play();  // waits for its load
    // The waiting video starts at about 0.5 s and runs 1 s, so at 0.7 s it is still showing when
    // the interstitial is played too.
    Run(0.7f);
    ASSERT_TRUE(is->CanPlay());
    is->Play();
    Run(1.5f);
    // One result each although both were dismissed: these two kinds do not hear each other's
    // events.
    EXPECT_EQ(gotIv, std::vector<R>{R::Success});
    EXPECT_EQ(gotIs, std::vector<R>{R::Success});
}

TEST_F(MintegralAdapterTest, FailedInterstitialLoadsRetryAfterThreeSeconds) {
    Networks("mintegral:latency=0.5,loaderror=1");
    mgr.CreatInterstitialVideo("m-iv1");
    mgr.CreatInterstitial("m-is1");
    Run(0.1f);
    EXPECT_EQ(Requests(), 2);
    Run(3.3f);  // failed at 0.5 s, asked again at 3.5 s
    EXPECT_EQ(Requests(), 2);
    // The clock goes from 3.4 s to 3.6 s, across the retry at 3.5 s, and both units ask once more.
    Run(0.2f);
    EXPECT_EQ(Requests(), 4);
}

TEST_F(MintegralAdapterTest, AppWallAlwaysPlaysAndNeverAnswers) {
    auto* wall = mgr.CreatAppWall("m-aw1");
    std::vector<R> got;
    wall->OnResult = Recorder<>(got);
    EXPECT_TRUE(wall->CanPlay());
    wall->Play();
    // Well past the 10 s after which a pending native show fails, so an empty got means that no
    // such time-out applies here.
    Run(20, 0.1f);
    EXPECT_EQ(MintegralSdk::AppWallsShown(), std::vector<std::string>{"m-aw1"});
    EXPECT_TRUE(got.empty());
}

TEST_F(MintegralAdapterTest, AnEmptyCampaignListRetriesAndLeavesAPendingShowPending) {
    // Keeps the network silent for the whole test, so the replies are the ones raised by hand
    // below.
    Networks("mintegral:latency=100");
    auto* native = mgr.CreatNative("m-nt1");
    std::vector<R> got;
    native->OnResult = Recorder<>(got);
    Run(0.1f);
    native->Play();
    EXPECT_EQ(Requests(), 1);
    MintegralSdk::events().onNativeLoaded(R"({"objects": []})");
    // The empty list came at 0.1 s, so the retry is due at 3.1 s; this run stops at 2.9 s and the
    // next at 3.2 s.
    Run(2.8f);
    EXPECT_EQ(Requests(), 1);
    Run(0.3f);
    EXPECT_EQ(Requests(), 2) << "asked again 3 s later";
    EXPECT_TRUE(got.empty());
    MintegralSdk::events().onNativeLoaded("garbage");
    // Play was called at 0.1 s, so its 10 s are up at 10.1 s and this run ends at 10.2 s. The
    // reply that is not JSON must not throw or add a result of its own.
    Run(7);
    EXPECT_EQ(got, std::vector<R>{R::Fail}) << "the pending show still fails at its time-out";
}

TEST_F(MintegralAdapterTest, ANativeAdvertIsReplacedAfterTwentySeconds) {
    Networks("mintegral:latency=1");
    auto* native = static_cast<ADNative_Mintegral*>(mgr.CreatNative("m-nt1"));
    auto* other = mgr.CreatNative("m-nt2");
    std::vector<R> got, gotOther;
    native->OnResult = Recorder<>(got);
    other->OnResult = Recorder<>(gotOther);
    native->Play();
    // Play came before the load, so the advert appears at about 1 s and its impression is in by
    // 1.3 s.
    Run(1.3f);
    auto* window = native->shownWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->txt_name && window->txt_des && window->txt_btn && window->img_cover &&
                window->img_icon)
        << "widgets from the template";
    std::string first = window->txt_name->text();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(window->txt_btn->text(), "Install");
    auto views = MintegralSdk::RegisteredViews();
    // The other unit was never played, so it has no view registered even though its load has been
    // answered.
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(got, std::vector<R>{R::Success}) << "the impression";
    EXPECT_EQ(gotOther, std::vector<R>{R::Success}) << "every native unit hears every impression";

    // The advert went up at about 1 s, so its 20 s are over at about 21 s; the clock now reaches
    // 21.8 s.
    Run(20.5f, 0.1f);
    auto replaced = MintegralSdk::RegisteredViews();
    ASSERT_EQ(replaced.size(), 1u) << "the previous campaign's view was released";
    EXPECT_NE(replaced[0].second, views[0].second);
    EXPECT_NE(window->txt_name->text(), first);
    native->Close();
    EXPECT_TRUE(MintegralSdk::RegisteredViews().empty());
    EXPECT_EQ(native->shownWindow(), nullptr);
}

}  // namespace

namespace {

// The campaign's pictures are fetched (here from a loopback server) and shown on the
// window's image widgets; a picture that cannot be fetched leaves its widget as it was.
TEST_F(MintegralAdapterTest, TheWindowShowsTheCampaignsPictures) {
    testsupport::LoopbackHttpServer http;
    // The width of 8 is checked again on the widget, to show that this picture is the one that
    // arrived.
    platform::Texture2D picture(8, 6, platform::Color{1, 0, 0, 1});
    auto png = picture.EncodeToPNG();
    http.server.Get("/icon.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    http.Start();
    Networks("mintegral:latency=100");
    auto* native = static_cast<ADNative_Mintegral*>(mgr.CreatNative("m-nt1"));
    native->Play();
    // The extra pair of braces makes "objects" a list holding one campaign; without it nlohmann
    // would turn the pairs into a plain object.
    nlohmann::json list = {{"objects",
                            {{{"appName", "Pictures"},
                              {"iconUrl", http.Url("/icon.png")},
                              {"imageUrl", http.Url("/missing.png")},
                              {"index", "7"}}}}};
    MintegralSdk::events().onNativeLoaded(list.dump());
    Run(0.1f);
    auto* window = native->shownWindow();
    ASSERT_NE(window, nullptr);
    // The fetch takes real time rather than clock time, so this polls instead of using a fixed
    // Run. Frame does not update mgr, so the picture has to reach the widget without OnUpdate.
    ASSERT_TRUE(testsupport::PollWebUntil([&] {
        Frame();
        return window->img_icon->sprite() != nullptr;
    }));
    EXPECT_EQ(window->img_icon->sprite()->texture()->width(), 8);
    // Gives the request for the missing picture, which has no handler on the server, time to fail
    // before the cover is checked.
    Run(0.5f);
    EXPECT_EQ(window->img_cover->sprite(), nullptr);
    http.Stop();
}

}  // namespace
