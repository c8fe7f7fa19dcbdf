// The lower rendering resolution taken at the end of the first frame from the size stored
// at the first launch.
#include <gtest/gtest.h>

#include <optional>

#include "game/progression/BallPlayerPrefsManage.h"
#include "game/screens/SimplifyScreen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/store/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace {

using Korvo::Rondafel::BallPlayerPrefsManage;
using Korvo::Rondafel::SimplifyScreen;
using platform::PlayerPrefs;
using platform::Screen;

class SimplifyScreenTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::string error;
        // An assertion in SetUp keeps the test body from running, so no case works on a store that
        // failed to open.
        ASSERT_TRUE(PlayerPrefs::Open((dataDir() / "settings.db").string(), error)) << error;
    }
    void TearDown() override {
        // The store and the resolution are static and outlive the fixture object, so both are put
        // back here for the tests that follow.
        PlayerPrefs::Close();
        Screen::ClearResolution();
        EngineFixture::TearDown();
    }
};

TEST_F(SimplifyScreenTest, RendersAtSeventyPercentOfTheFirstLaunchSizeAfterTheFirstFrame) {
    struct Case {
        std::optional<int> width, height;  // nothing: not stored
        int wantWidth, wantHeight;
    };
    // Read before any case runs, since a later reading could return a resolution that a case has
    // set.
    const int w0 = Screen::width(), h0 = Screen::height();
    // Both sides are scaled by 0.7: 1080 x 2340 gives 756 x 1638, and 540 x 960 gives 378 x 672.
    // If either side is missing or both are zero, neither changes; the last row has a width but no
    // height and must not end up scaled on one side only.
    const Case cases[] = {
        {1080, 2340, 756, 1638},
        {540, 960, 378, 672},
        {std::nullopt, std::nullopt, w0, h0},  // a fresh store: the resolution stays
        {0, 0, w0, h0},
        {1080, std::nullopt, w0, h0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wantWidth << " x " << c.wantHeight);
        // Without clearing both the resolution and the store, a case that expects no change would
        // inherit the previous case's size or its stored width.
        Screen::ClearResolution();
        PlayerPrefs::DeleteAll();
        if (c.width) PlayerPrefs::SetInt(BallPlayerPrefsManage::kFirstLaunchWidth, *c.width);
        if (c.height) PlayerPrefs::SetInt(BallPlayerPrefsManage::kFirstLaunchHeight, *c.height);
        auto* s = platform::GameObject::Create("Screen")->AddComponent<SimplifyScreen>();
        bool duringFrame = false;
        int widthDuringFrame = 0;
        // LateUpdate falls inside the frame, before its end, so the hook sees the state in which
        // the first frame is still being prepared.
        int hook = engine().AddHook(platform::FramePhase::LateUpdate, [&] {
            duringFrame = s->isSimplification;
            widthDuringFrame = Screen::width();
        });
        Frame();
        EXPECT_TRUE(duringFrame);
        EXPECT_EQ(widthDuringFrame, w0);  // the first frame renders at the old size
        // The flag drops in every case, including those that leave the resolution alone, so a
        // missing size does not keep the component waiting.
        EXPECT_FALSE(s->isSimplification);
        EXPECT_EQ(Screen::width(), c.wantWidth);
        EXPECT_EQ(Screen::height(), c.wantHeight);
        // The hook holds references to this pass's locals and to s, so it is removed before the
        // object is destroyed and before another frame runs.
        engine().RemoveHook(hook);
        platform::Destroy(s->gameObject());
        Frame();
    }
}

}  // namespace
