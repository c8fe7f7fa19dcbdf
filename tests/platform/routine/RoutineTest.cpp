/*
 * Checks when routines resume and what ends them, by running them on a component in an engine that
 * the tests step frame by frame. The routines of Host leave a trace, either step names with frame
 * counts in `log` or a bumped counter, and the tests compare it with exact frames. A routine runs
 * inside StartRoutine up to its first wait, so that first stretch belongs to the frame already
 * current. Later stretches run only as Frame, Frames or Advance move the engine on.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/routine/Routine.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

class Host : public Component {
public:
    std::vector<std::string> log;
    bool flag = false;

    Routine Waits() {
        log.push_back("begin@" + std::to_string(Time::frameCount()));
        co_await Wait::Seconds(1.4f);
        log.push_back("seconds@" + std::to_string(Time::frameCount()));
        co_await Wait::NextFrame();
        log.push_back("next@" + std::to_string(Time::frameCount()));
        co_await Wait::Until([this] { return flag; });
        log.push_back("until@" + std::to_string(Time::frameCount()));
        // Awaiting another routine runs it up to its own first wait within the same frame, and
        // this one goes on only in the frame after the child's end.
        co_await Child();
        log.push_back("after-child@" + std::to_string(Time::frameCount()));
    }
    Routine Child() {
        log.push_back("child@" + std::to_string(Time::frameCount()));
        co_await Wait::NextFrame();
        log.push_back("child-end@" + std::to_string(Time::frameCount()));
    }
    Routine Forever(int* counter) {
        for (;;) {
            // Counts the run inside StartRoutine as well as each resumption. The pointer is kept
            // across waits, so the int must outlive the routine.
            ++*counter;
            co_await Wait::NextFrame();
        }
    }
    Routine AtEnd() {
        co_await Wait::EndOfFrame();
        // Tells the order of the two by the flag that LateUpdate sets: had the wait ended earlier
        // in the first frame, the flag would still be false.
        log.push_back(endSeenLate ? "end-after-late" : "end-before-late");
    }
    void LateUpdate() override { endSeenLate = true; }
    bool endSeenLate = false;

    Routine Throws(bool atOnce) {
        log.push_back("thrower");
        // With `atOnce` the exception leaves before any wait, so inside StartRoutine; otherwise it
        // comes one frame later, from a resumed routine.
        if (!atOnce) co_await Wait::NextFrame();
        throw std::runtime_error("bad byte in a name");
    }
    Routine Outer(bool atOnce) {
        co_await Throws(atOnce);
        log.push_back("outer went on");
    }
};

class RoutineTest : public testing_support::EngineFixture {};

TEST_F(RoutineTest, WaitsResumeOnTheFramesTheyName) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    Frame();  // frame 1
    h->StartRoutine(h->Waits());
    // 1.4 s at 1/60 s a frame from t = 1/60: due at t >= 1.4167, frame 85.
    Frames(83);
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin@1"}));
    Frame();
    EXPECT_EQ(h->log.back(), "seconds@85");
    Frame();
    EXPECT_EQ(h->log.back(), "next@86");
    // Frames 87 to 89 pass with the flag down, so Until goes on waiting and the log does not grow.
    Frames(3);
    EXPECT_EQ(h->log.back(), "next@86");
    h->flag = true;
    Frame();
    EXPECT_EQ(h->log.back(), "child@90");  // Until is met, the child starts at once
    Frame();
    Frame();
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin@1", "seconds@85", "next@86", "until@90",
                                                "child@90", "child-end@91", "after-child@92"}));
}

TEST_F(RoutineTest, EndOfFrameRunsAfterLateUpdate) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    h->StartRoutine(h->AtEnd());
    Frame();
    EXPECT_EQ(h->log, (std::vector<std::string>{"end-after-late"}));
}

TEST_F(RoutineTest, RoutinesStopWithTheirHostsDestructionOrDeactivation) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    int counter = 0;
    h->StartRoutine(h->Forever(&counter));
    Frames(3);
    // One run at the start plus one for each of three frames.
    EXPECT_EQ(counter, 4);
    h->gameObject()->SetActive(false);
    Frames(3);
    EXPECT_EQ(counter, 4);
    h->gameObject()->SetActive(true);
    auto handle = h->StartRoutine(h->Forever(&counter));
    Frame();
    // Starting the new routine gives 5 and the frame gives 6. Had activation revived the old
    // routine too, it would be 7.
    EXPECT_EQ(counter, 6);
    Destroy(h->gameObject());
    Frames(2);
    EXPECT_EQ(counter, 6);
    EXPECT_TRUE(handle.done());
}

// An exception ends the routine and every routine waiting on it, with an error naming
// where it ran; the starter sees it failed, and the other routines go on.
TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndItsWaitersWithItsOrigin) {
    auto* parent = GameObject::Create("Main");
    auto* h = GameObject::Create("runner")->AddComponent<Host>();
    h->transform()->SetParent(parent->transform());
    std::vector<std::string> errors;
    int token = Log::AddListener([&](const std::string& text, const std::string&, LogType t) {
        if (t == LogType::Error) errors.push_back(text);
    });
    int counter = 0;
    h->StartRoutine(h->Forever(&counter));
    for (bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce);
        errors.clear();
        h->log.clear();
        RoutineHandle outer = h->StartRoutine(h->Outer(atOnce));
        Frames(3);
        EXPECT_TRUE(outer.done());
        EXPECT_TRUE(outer.failed());
        // "outer went on" must be missing: the failure ends Outer at its co_await, and the two
        // ended routines give one error between them.
        EXPECT_EQ(h->log, std::vector<std::string>{"thrower"});
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(
            errors[0].find("Host on \"Main/runner\" stopped by an exception: bad byte in a name"),
            std::string::npos)
            << errors[0];
    }
    // The Forever routine started before the loop has lived through both failures and still takes
    // one step a frame.
    int before = counter;
    Frame();
    EXPECT_EQ(counter, before + 1);
    Log::RemoveListener(token);
}

TEST_F(RoutineTest, InvokeRunsOnceAfterItsDelayUnlessCancelled) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    int a = 0, b = 0, rep = 0;
    h->Invoke("a", 0.5f, [&] { ++a; });
    h->Invoke("b", 0.5f, [&] { ++b; });
    h->InvokeRepeating("rep", 0.1f, 0.25f, [&] { ++rep; });
    EXPECT_TRUE(h->IsInvoking("b"));
    h->CancelInvoke("b");
    EXPECT_FALSE(h->IsInvoking("b"));
    Advance(0.45f);
    EXPECT_EQ(a, 0);
    // Brings the time to about 0.55 s, past the delay of 0.5 s that the check at 0.45 s had not
    // reached.
    Advance(0.1f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    Advance(1.0f);
    EXPECT_EQ(a, 1);
    // The next repeat would be due at 1.6 s, after the roughly 1.55 s advanced so far.
    EXPECT_EQ(rep, 6);  // at 0.1, 0.35, ..., 1.35
    Destroy(h->gameObject());
    Advance(1.0f);
    EXPECT_EQ(rep, 6);
}

}  // namespace
