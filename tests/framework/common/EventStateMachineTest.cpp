/*
 * Builds small state machines and checks the exact order of their enter, exit and update events. A
 * ticker component drives every started machine once per frame or at a fixed interval, and traced
 * states append each event to one list. Transition conditions read named values from the shared
 * parameter manager, so a test steers a machine by setting a parameter and running a frame. The
 * last tests cover list upkeep and the warnings for misused parameters.
 */
#include <string>
#include <vector>

#include "framework/FrameworkTest.h"
#include "framework/common/fsm/ParameterManager.h"
#include "framework/common/fsm/StateMachine.h"
#include "framework/common/fsm/StateUpdate.h"
#include "framework/common/fsm/Transition.h"
#include "platform/core/GameObject.h"

namespace {
using namespace LumBasic::FSM;

class EventStateMachineTest : public rondafel_test::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // Started machines hook into this component's updateEvent, so it has to exist before
        // MachineStart.
        ticker = platform::GameObject::Create("StateUpdate")->AddComponent<StateUpdate>();
    }
    // Builds a state that logs its events. On the first entry there is no previous state, and the
    // null pointer is shown as "-". The handlers copy the name because they outlive this call.
    std::shared_ptr<State> Traced(const std::string& name) {
        auto s = std::make_shared<State>(name);
        s->OnStateEnter() += StateBaseEventHandle([this, name](IState* from) {
            trace.push_back("enter " + name + " from " + (from ? from->StateName() : "-"));
        });
        s->OnStateExit() += StateBaseEventHandle([this, name](IState* to) {
            trace.push_back("exit " + name + " to " + to->StateName());
        });
        s->OnStateUpdate() +=
            StateEmptyEventHandle([this, name] { trace.push_back("update " + name); });
        return s;
    }
    // An absent parameter yields no value and a warning; here that reads as false, so its
    // transition is not taken.
    static bool Flag(const std::string& name) {
        return ParameterManager::Instance().GetBool(name).value_or(false);
    }

    StateUpdate* ticker = nullptr;
    std::vector<std::string> trace;
};

TEST_F(EventStateMachineTest, MovesAlongTransitionsOnePerTick) {
    ParameterManager::Instance().AddBool("fsm.go", false);
    auto a = Traced("A");
    auto b = Traced("B");
    // Transitions hold raw pointers; the shared pointers in the test keep both states alive.
    a->AddTransition(std::make_shared<Transition>(a.get(), b.get(), [] { return Flag("fsm.go"); }));
    b->AddTransition(
        std::make_shared<Transition>(b.get(), a.get(), [] { return !Flag("fsm.go"); }));
    StateMachine m("machine");
    m.AddState(a);
    m.AddState(b);
    // The first state added becomes the default, which MachineStart enters.
    EXPECT_EQ(m.Default(), a.get());
    m.MachineStart();
    EXPECT_EQ(trace, std::vector<std::string>{"enter A from -"});
    Frame();
    // The frame before this only updates A. The next one switches to B, and the one after that
    // updates B; B's opposite condition stays false, so it does not switch back.
    ParameterManager::Instance().SetBool("fsm.go", true);
    Frame();
    Frame();
    // The left state's update still runs in the tick of the switch.
    EXPECT_EQ(trace, (std::vector<std::string>{"enter A from -", "update A", "exit A to B",
                                               "enter B from A", "update A", "update B"}));
    EXPECT_EQ(m.Current(), b.get());
}

TEST_F(EventStateMachineTest, FirstTrueTransitionWinsAndAbsentParameterReadsFalse) {
    auto a = Traced("A");
    auto b = Traced("B");
    auto c = Traced("C");
    a->AddTransition(
        std::make_shared<Transition>(a.get(), c.get(), [] { return Flag("fsm.absent"); }));
    // Transitions are tried in the order they were added. The first condition is false, so this
    // one wins and the equally true one to C is not taken.
    a->AddTransition(std::make_shared<Transition>(a.get(), b.get(), [] { return true; }));
    a->AddTransition(std::make_shared<Transition>(a.get(), c.get(), [] { return true; }));
    StateMachine m("machine");
    m.AddState(a);
    m.AddState(b);
    m.AddState(c);
    m.MachineStart();
    Frame();
    EXPECT_EQ(m.Current(), b.get());
    EXPECT_EQ(Logged("没有名称为fsm.absent的bool参数,返回null"), 1);
}

TEST_F(EventStateMachineTest, AnyStateTransitionLeavesTheCurrentStateEveryTick) {
    auto a = Traced("A");
    auto b = Traced("B");
    StateMachine m("machine");
    m.AddState(a);
    m.AddState(b);
    // A null source stands for whichever state is current. That includes the target itself, so the
    // second frame leaves B and enters it again.
    m.AddAnyStateTransition(std::make_shared<Transition>(nullptr, b.get(), [] { return true; }));
    m.MachineStart();
    Frame();
    Frame();
    EXPECT_EQ(trace,
              (std::vector<std::string>{"enter A from -", "exit A to B", "enter B from A",
                                        "update A", "exit B to B", "enter B from B", "update B"}));
}

TEST_F(EventStateMachineTest, FixedIntervalTicks) {
    ticker->stateDeltaTime = 0.5f;
    auto a = Traced("A");
    StateMachine m("machine");
    m.AddState(a);
    m.MachineStart();
    // 21 frames of 0.1 s make 2.1 s, which holds four ticks of 0.5 s. The extra frame keeps the
    // fourth tick from depending on float rounding at exactly 2.0 s.
    Frames(21, 0.1f);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "update A"), 4);
}

TEST_F(EventStateMachineTest, MachineThatGoesAwayStopsTicking) {
    auto a = Traced("A");
    {
        // The block destroys the machine while its state lives on. It must unhook itself from the
        // ticker, or the frames below would call into a dead object.
        StateMachine m("short-lived");
        m.AddState(a);
        m.MachineStart();
        Frame();
    }
    Frames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"enter A from -", "update A"}));
    EXPECT_FALSE(ticker->updateEvent);
}

TEST_F(EventStateMachineTest, StatesAndTransitionsAreListedOnce) {
    StateMachine m("machine");
    auto a = std::make_shared<State>("A");
    auto b = std::make_shared<State>("B");
    m.AddState(a);
    // Adding the same state twice has no effect, and neither does the null further down, so two
    // states are listed.
    m.AddState(a);
    m.AddState(b);
    m.AddState(nullptr);
    EXPECT_EQ(m.AllStates().size(), 2u);
    EXPECT_EQ(a->Parent(), &m);
    // No condition is given; such a transition can be listed but does not fire.
    auto t = std::make_shared<Transition>(a.get(), b.get(), nullptr);
    a->AddTransition(t);
    a->AddTransition(t);
    EXPECT_EQ(a->StateTransitions().size(), 1u);
    m.MachineStart();
    m.RemoveState(a);  // current: kept
    // b is not current, so it is removed and loses its parent.
    m.RemoveState(b);
    EXPECT_EQ(m.AllStates().size(), 1u);
    EXPECT_EQ(b->Parent(), nullptr);
    EXPECT_EQ(m.FindStateWithName("A"), a.get());
    EXPECT_EQ(m.FindStateWithName("Z"), nullptr);
    EXPECT_EQ(Logged("未找到Z名称的状态"), 1);
    Frame();  // a transition without a condition is never taken
    EXPECT_EQ(m.Current(), a.get());
}

TEST_F(EventStateMachineTest, ParameterMisuseIsWarnedAndChangesNothing) {
    auto& p = ParameterManager::Instance();
    p.AddInt("fsm.n", 1);
    // A second Add does not overwrite: the value stays 1 until SetInt changes it.
    p.AddInt("fsm.n", 2);
    EXPECT_EQ(p.GetInt("fsm.n"), 1);
    p.SetInt("fsm.n", 3);
    EXPECT_EQ(p.GetInt("fsm.n"), 3);
    // Setting does not create a parameter, so the read that follows still finds nothing.
    p.SetInt("fsm.m", 3);
    EXPECT_EQ(p.GetInt("fsm.m"), std::nullopt);
    p.RemoveInt("");
    // Int and bool parameters are kept and reported separately, so this warning names the bool
    // kind.
    p.RemoveBool("fsm.m");
    p.RemoveInt("fsm.n");
    EXPECT_EQ(p.GetInt("fsm.n"), std::nullopt);
    // Each misuse above must log its own message exactly once.
    for (const char* message :
         {"已包含名称为fsm.n的int参数,无法添加", "没有名称为fsm.m的int参数,请先添加",
          "没有名称为fsm.m的int参数,返回null", "参数名称不能为空",
          "没有名称为fsm.m的bool参数,无法移除", "没有名称为fsm.n的int参数,返回null"})
        EXPECT_EQ(Logged(message), 1) << message;
}

}  // namespace
