/*
 * Checks which callbacks a keyed StateMachine makes and in what order, and how LogicBlockMgr
 * passes a parameter and runs a block's cache. Step writes every callback to one shared list, so a
 * test compares the whole sequence at once. Block records the parameter it sees on entry and may
 * own a cache that needs a given number of frames. LogicBlockMgr is static, so its fixture resets
 * it on both sides of a test.
 */
#include <any>
#include <string>
#include <vector>

#include "framework/FrameworkTest.h"
#include "framework/common/CacheAsset.h"
#include "framework/common/CacheWait.h"
#include "framework/common/LogicBlockMgr.h"
#include "framework/common/StateMachine.h"

namespace {
using namespace LumBasic::Common;

// Shared by all Step objects and cleared by the fixture's constructor, so each expected list
// starts from nothing.
std::vector<std::string> calls;

struct Step : StateBase<int> {
    using StateBase::StateBase;
    void OnEnter() override { calls.push_back("enter " + std::to_string(Id)); }
    void OnUpdate() override { calls.push_back("update " + std::to_string(Id)); }
    void OnEnd() override { calls.push_back("end " + std::to_string(Id)); }
};

class KeyedStateMachineTest : public rondafel_test::FrameworkTest {
protected:
    KeyedStateMachineTest() { calls.clear(); }
};

TEST_F(KeyedStateMachineTest, SwitchingEndsTheOldAndEntersTheNew) {
    StateMachine<int> m;
    auto one = std::make_shared<Step>(1);
    m.AddState(one);
    m.AddState(std::make_shared<Step>(2));
    EXPECT_EQ(one->Machine, &m);
    m.OnUpdate();  // nothing current
    m.GoState(1);
    m.GoState(1);  // already current: nothing
    m.OnUpdate();
    m.GoState(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"enter 1", "update 1", "end 1", "enter 2"}));
    EXPECT_EQ(m.StateId(), 2);
}

// The second state with id 1 is logged and dropped, so GoState(1) finds the first. The unknown id
// 9 is logged too and leaves the current state in place.
TEST_F(KeyedStateMachineTest, UnknownAndDuplicateIdsChangeNothing) {
    StateMachine<int> m;
    auto first = std::make_shared<Step>(1);
    m.AddState(first);
    m.AddState(std::make_shared<Step>(1));
    EXPECT_EQ(Logged("[sys]StateMachine Contains State:1"), 1);
    m.GoState(1);
    m.GoState(9);
    EXPECT_EQ(Logged("[tvq]StateMachine no state:9"), 1);
    EXPECT_EQ(m.CurState(), first);
}

// Neither RemoveState nor ResetState calls OnEnd, so the list holds entries only. ResetState keeps
// state 2 registered but no longer current, which is why going to it enters it a second time.
TEST_F(KeyedStateMachineTest, RemovingOrResettingEndsNothing) {
    StateMachine<int> m;
    m.AddState(std::make_shared<Step>(1));
    m.GoState(1);
    m.RemoveState(1);
    EXPECT_EQ(m.CurState(), nullptr);
    // With nothing current the id reads as 0, so StateId alone cannot tell that from a state
    // registered under 0.
    EXPECT_EQ(m.StateId(), 0);
    m.AddState(std::make_shared<Step>(2));
    m.GoState(2);
    m.ResetState();
    m.GoState(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"enter 1", "enter 2", "enter 2"}));
}

// With waitFrames at 0 no cache is made, so cc must be tested before use.
struct Block : LogicBlockBase {
    explicit Block(std::string id, int waitFrames = 0) : LogicBlockBase(std::move(id)) {
        if (waitFrames > 0) {
            cc = std::make_unique<CacheCenter>();
            cc->AddReadyCache(std::make_shared<CacheWait>("pause", waitFrames));
        }
    }
    void OnEnter() override {
        // Must be read during entry: the manager has emptied the parameter by the time Goto
        // returns.
        seen = LogicBlockMgr::Parameter();
        if (cc) cc->StartDown();
    }
    CacheCenter* cache() const { return cc.get(); }
    std::any seen;
};

class LogicBlockTest : public rondafel_test::FrameworkTest {
protected:
    LogicBlockTest() { LogicBlockMgr::Reset(); }
    ~LogicBlockTest() override { LogicBlockMgr::Reset(); }
};

// Only a real entry uses up the parameter. 7 goes to hall; 8 survives the Goto to the block
// already current and reaches match. An unknown id returns the block that stays current.
TEST_F(LogicBlockTest, ParameterReachesTheEnteredBlockOnce) {
    auto hall = std::make_shared<Block>("hall");
    auto match = std::make_shared<Block>("match");
    LogicBlockMgr::AddState(hall);
    LogicBlockMgr::AddState(match);
    LogicBlockMgr::set_Parameter(7);
    EXPECT_EQ(LogicBlockMgr::Goto("hall"), hall);
    EXPECT_EQ(std::any_cast<int>(hall->seen), 7);
    EXPECT_FALSE(LogicBlockMgr::Parameter().has_value());

    LogicBlockMgr::set_Parameter(8);
    EXPECT_EQ(LogicBlockMgr::Goto("hall"), hall);  // current: the parameter stays
    EXPECT_EQ(std::any_cast<int>(LogicBlockMgr::Parameter()), 8);
    EXPECT_EQ(LogicBlockMgr::Goto("match"), match);
    EXPECT_EQ(std::any_cast<int>(match->seen), 8);
    EXPECT_EQ(LogicBlockMgr::Goto("nowhere"), match);
}

TEST_F(LogicBlockTest, CacheIsPumpedWhileCurrentAndClearedWhenLeft) {
    auto hall = std::make_shared<Block>("hall", 2);
    LogicBlockMgr::AddState(hall);
    LogicBlockMgr::AddState(std::make_shared<Block>("match"));
    LogicBlockMgr::Goto("hall");
    EXPECT_TRUE(hall->HaveCache());
    EXPECT_EQ(hall->GetRes<CacheWait>("pause"), nullptr);
    // The wait was set to 2 frames, so the resource is null on entry and present after the second
    // update.
    LogicBlockMgr::OnUpdate();
    LogicBlockMgr::OnUpdate();
    EXPECT_NE(hall->GetRes<CacheWait>("pause"), nullptr);
    // The name exists but holds another type, which throws instead of giving null.
    EXPECT_THROW(hall->GetRes<CacheAsset>("pause"), std::bad_cast);

    LogicBlockMgr::Goto("match");
    // The block just left stays referenced here until the next update lets it go.
    EXPECT_EQ(LogicBlockMgr::LastCloseBlock, hall);
    EXPECT_FALSE(hall->clearing);  // the cache clears at once
    EXPECT_FALSE(hall->HaveCache());
    LogicBlockMgr::OnUpdate();
    EXPECT_EQ(LogicBlockMgr::LastCloseBlock, nullptr);
}

}  // namespace
