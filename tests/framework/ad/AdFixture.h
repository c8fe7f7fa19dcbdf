#pragma once
// A live engine with fresh simulated networks and unit lists of the test's own, put in a
// content root searched before the application's.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/ad/ADBase.h"
#include "framework/ad/ADMgr.h"
#include "framework/ad/MSynchronizationContext.h"
#include "platform/ads/AdNetworks.h"
#include "platform/assets/AssetGroup.h"
#include "platform/assets/Content.h"
#include "support/EngineFixture.h"

namespace adtest {

inline const char* kAdMobUnits = R"({
  "AppID": "app",
  "RewardedVideoInfo": [{"adUnitId": "rv1"}, {"adUnitId": "rv2"}, {"adUnitId": "rv2"}],
  "InterstitialInfo": [{"adUnitId": "is1"}],
  "BannerInfo": [{"adUnitId": "bn1", "isTop": true}],
  "NativeInfo": [{"adUnitId": "nt1", "templateId": "t1"}]
})";

inline const char* kMintegralUnits = R"({
  "AppKey": "key", "AppID": "id",
  "RewardedVideoInfo": [{"adUnitId": "m-rv1", "awardId": "a"}, {"adUnitId": "m-rv2", "awardId": "b"}],
  "InterstitialVideoInfo": [{"adUnitId": "m-iv1"}],
  "InterstitialInfo": [{"adUnitId": "m-is1"}],
  "AppWallInfo": [{"adUnitId": "m-aw1"}],
  "NativeInfo": [{"adUnitId": "m-nt1", "fbId": "f"}, {"adUnitId": "m-nt2", "fbId": "g"}]
})";

class AdFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The hand-off's main thread is the first thread that uses it: this one.
        LumBasic::AD::MSynchronizationContext::Instance();
        platform::AdNetworks::Reset();
        roots_ = platform::Content::Roots();
        auto roots = roots_;
        roots.insert(roots.begin(), dataDir() / "content");
        platform::Content::SetRoots(roots);
        std::filesystem::create_directories(dataDir() / "content" / "Resources");
        WriteResource("ADMOBConfig_Android.json", kAdMobUnits);
        WriteResource("MintegralConfig_Android.json", kMintegralUnits);
        platform::Resources::UnloadAll();
    }
    void TearDown() override {
        platform::Resources::UnloadAll();
        platform::Content::SetRoots(roots_);
        platform::AdNetworks::Reset();
        EngineFixture::TearDown();
    }

    void WriteResource(const std::string& name, const std::string& text) {
        std::ofstream(dataDir() / "content" / "Resources" / name) << text;
        platform::Resources::UnloadAll();
    }
    void Networks(const std::string& text) {
        std::string error;
        ASSERT_TRUE(platform::AdNetworks::Configure(text, error)) << error;
    }

    // Frames of 1/60 s for `seconds` of the advertising clock, updating the managers
    // given to Drive after each frame as the ad center would.
    void Run(float seconds, float dt = 1.0f / 60) {
        float end = LumBasic::AD::ADBase::Now() + seconds - 1e-4f;
        while (LumBasic::AD::ADBase::Now() < end) {
            Frame(dt);
            for (auto* m : driven_) m->OnUpdate();
        }
    }
    void Drive(LumBasic::AD::ADMgr& mgr) { driven_.push_back(&mgr); }

    // A listener that records results and checks they arrive on this thread.
    template <typename... Args>
    auto Recorder(std::vector<LumBasic::AD::ADBase::Result>& into) {
        return [&into, main = std::this_thread::get_id()](Args... args, LumBasic::AD::ADBase::Result r) {
            EXPECT_EQ(std::this_thread::get_id(), main) << "a result off the main thread";
            ((void)args, ...);
            into.push_back(r);
        };
    }

private:
    std::vector<std::filesystem::path> roots_;
    std::vector<LumBasic::AD::ADMgr*> driven_;
};

}  // namespace adtest
