/*
 * Steps time by hand to check when keyed cooldowns and countdown timers end and how often they
 * report it. The cooldown tests run whole frames and collect ended keys from the shared manager's
 * event. The timer tests advance the clock and call the static timer update directly, without the
 * framework fixture. Cooldowns run on real time and timers on game time, so a time scale of 0
 * stops only the timers.
 */
#include <vector>

#include "framework/FrameworkTest.h"
#include "framework/common/CDMgr.h"
#include "framework/common/Timer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace {
using LumBasic::Common::CDMgr;
using LumBasic::Common::Timer;

class CDMgrTest : public rondafel_test::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The flag is static and outlives a test, so it is cleared before the instance is asked
        // for.
        CDMgr::IsOnDestroy = false;
        Frame(1.0f);
        CDMgr::Instance()->OnCDOver.Add([this](const std::string& k) { over.push_back(k); });
    }
    std::vector<std::string> over;
};

TEST_F(CDMgrTest, RunsOutOnceAfterItsLength) {
    CDMgr::SetCD("K", 3);
    EXPECT_TRUE(CDMgr::HaveCD("K"));
    Frames(5, 0.5f);  // 2.5 s
    EXPECT_TRUE(over.empty());
    EXPECT_NEAR(CDMgr::LeftTime("K"), 0.5f, 1e-4);
    Frame(0.5f);  // 3 s: this update sees it run out
    EXPECT_EQ(over, std::vector<std::string>{"K"});
    EXPECT_FALSE(CDMgr::HaveCD("K"));
    EXPECT_EQ(CDMgr::LeftTime("K"), 0.0f);
    Frames(3, 0.5f);
    EXPECT_EQ(over.size(), 1u);
}

TEST_F(CDMgrTest, PercentAndRealTime) {
    platform::Time::set_timeScale(0);  // cooldowns follow real time, not game time
    CDMgr::SetCD("K", 2);
    Frame(1.0f);
    EXPECT_NEAR(CDMgr::Percent("K"), 0.5f, 1e-4);
    EXPECT_EQ(CDMgr::Percent("absent"), 0.0f);
    // The scale is global state and is put back for whatever runs next.
    platform::Time::set_timeScale(1);
}

TEST_F(CDMgrTest, ZeroCancelsAtOnce) {
    CDMgr::SetCD("K", 3);
    // A length of 0 ends a running cooldown inside the call and reports it. With no such cooldown,
    // nothing is reported.
    CDMgr::SetCD("K", 0);
    EXPECT_EQ(over, std::vector<std::string>{"K"});
    EXPECT_FALSE(CDMgr::HaveCD("K"));
    CDMgr::SetCD("absent", 0);
    EXPECT_EQ(over.size(), 1u);
}

TEST_F(CDMgrTest, RestartGivesTheNewLength) {
    CDMgr::SetCD("K", 1);
    Frame(0.5f);
    CDMgr::SetCD("K", 2);
    // This is 2 s after the first start, so the old length of 1 s would have ended by now if it
    // still counted.
    Frames(3, 0.5f);  // 1.5 s after the restart
    EXPECT_TRUE(over.empty());
    Frame(0.5f);
    EXPECT_EQ(over.size(), 1u);
}

TEST_F(CDMgrTest, RestartFromItsOwnEndKeepsItRunning) {
    // Restarts the key from within its own end notice. The new cooldown must survive the cleanup
    // of the old one and end again 1 s later.
    CDMgr::Instance()->OnCDOver.Add([](const std::string& k) { CDMgr::SetCD(k, 1); });
    CDMgr::SetCD("K", 1);
    Frame(1.0f);
    EXPECT_EQ(over.size(), 1u);
    EXPECT_TRUE(CDMgr::HaveCD("K"));
    Frame(1.0f);
    EXPECT_EQ(over.size(), 2u);
}

class TimerTest : public ::testing::Test {
protected:
    TimerTest() {
        platform::Time::Reset();
        // The timer list is static, so timers left in it would be stepped here too.
        Timer::ClearAll();
    }
    ~TimerTest() override { platform::Time::Reset(); }
    void Step(float dt) {
        // The clock must move first, because Update works with the time of the current frame.
        platform::Time::BeginFrame(dt, 0);
        Timer::Update();
    }
};

TEST_F(TimerTest, ReportsWholeSecondsThenEndsOnce) {
    Timer t("round");
    std::vector<int> seconds;
    int overs = 0;
    t.OnSecond.Add(this, [&](int s) { seconds.push_back(s); });
    t.OnOver.Add(this, [&] { ++overs; });
    t.SetTime(2.5f);
    // 14 steps of 0.25 s make 3.5 s, a full second past the end, so a repeated end would be
    // counted. The 2.5 s timer starts its report at 3.
    for (int i = 0; i < 14; ++i)
        Step(0.25f);
    EXPECT_EQ(seconds, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(overs, 1);
    EXPECT_TRUE(t.IsOver());
}

TEST_F(TimerTest, StandsStillWithoutGameTime) {
    Timer t("paused");
    int overs = 0;
    t.OnOver.Add(this, [&] { ++overs; });
    t.SetTime(1);
    platform::Time::set_timeScale(0);
    for (int i = 0; i < 10; ++i)
        Step(0.5f);
    EXPECT_EQ(overs, 0);
    platform::Time::set_timeScale(1);
    // Three steps reach 0.9 s and the fourth 1.2 s. The 5 s spent at scale 0 must not count.
    Step(0.3f);
    Step(0.3f);
    Step(0.3f);
    EXPECT_EQ(overs, 0);
    Step(0.3f);
    EXPECT_EQ(overs, 1);
}

TEST_F(TimerTest, SetTimeAgainRestartsAndSkipsUnownedHandlers) {
    Timer t("again");
    std::vector<int> seconds;
    int unowned = 0;
    t.OnSecond.Add(this, [&](int s) { seconds.push_back(s); });
    // A handler added with a null owner is never called.
    t.OnSecond.Add(nullptr, [&](int) { ++unowned; });
    t.SetTime(2);
    Step(0.5f);
    // The restart replaces the remaining 1.5 s, so the next report jumps from 2 to 5.
    t.SetTime(5);
    Step(0.1f);
    EXPECT_EQ(seconds, (std::vector<int>{2, 5}));
    EXPECT_EQ(unowned, 0);
}

TEST_F(TimerTest, DisposedTimersAreNotStepped) {
    int overs = 0;
    {
        // Leaving the block destroys this timer, which must take it off the static list; otherwise
        // the next Update would reach a dead object.
        Timer gone("gone");
        gone.OnOver.Add(this, [&] { ++overs; });
        gone.SetTime(0.1f);
    }
    Timer kept("kept");
    kept.SetTime(0.1f);
    kept.OnOver.Add(this, [&] { ++overs; });
    EXPECT_EQ(Timer::List().size(), 1u);
    Step(0.5f);
    EXPECT_EQ(overs, 1);
}

}  // namespace
