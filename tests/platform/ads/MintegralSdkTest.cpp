#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ads/AdNetworks.h"
#include "platform/ads/Mintegral.h"
#include "support/EngineFixture.h"

namespace {

using platform::MintegralSdk;

class MintegralSdkTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        platform::AdNetworks::Reset();
    }
    void TearDown() override {
        platform::AdNetworks::Reset();
        EngineFixture::TearDown();
    }
    // A new engine in place of the current one, with nothing reset in between.
    void ReplaceEngine() {
        EngineFixture::TearDown();
        EngineFixture::SetUp();
    }
};

// An old engine's handlers and registrations go with it, and an answer still pending on the
// network's thread when it goes reaches nobody.
TEST_F(MintegralSdkTest, ANewEngineHearsNoneOfTheOldEnginesHandlers) {
    std::string error;
    ASSERT_TRUE(platform::AdNetworks::Configure("mintegral:fill=1,latency=0.5", error)) << error;
    MintegralSdk::InitRewardedVideoSDK({"r1"});
    // The old handler points into an object that dies with its engine, as a component's does.
    auto unit = std::make_unique<int>(0);
    MintegralSdk::events().onRewardedVideoLoaded.Add(
        [calls = unit.get()](const std::string&) { ++*calls; });
    MintegralSdk::RequestRewardedVideo("r1");  // still pending when the engine goes
    Frame();
    ASSERT_EQ(platform::AdNetworks::Mintegral().pending(), 1u);

    ReplaceEngine();
    unit.reset();
    EXPECT_FALSE(MintegralSdk::initialized());
    EXPECT_TRUE(MintegralSdk::RegisteredUnits().empty());

    MintegralSdk::InitRewardedVideoSDK({"r1"});
    int newCalls = 0;
    MintegralSdk::events().onRewardedVideoLoaded.Add([&](const std::string&) { ++newCalls; });
    MintegralSdk::RequestRewardedVideo("r1");
    Advance(1.0f);
    EXPECT_EQ(platform::AdNetworks::Mintegral().pending(), 0u);
    EXPECT_EQ(newCalls, 1) << "the old engine's pending answer reached the new engine";
    EXPECT_TRUE(MintegralSdk::IsVideoReadyToPlay("r1"));
}

}  // namespace
