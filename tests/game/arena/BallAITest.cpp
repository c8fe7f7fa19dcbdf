// The opponents' state machine on a real match: spawning into hanging out, picking
// targets, following paths that arrive a frame later, deciding again at a path's end,
// going dead when the ball falls; and the state machine's own rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/arena/ArenaOutlets.h"
#include "game/arena/BallDataSystem.h"
#include "game/arena/BallGameScene.h"
#include "game/arena/BallInput.h"
#include "game/arena/ai/BallAI.h"
#include "game/arena/ai/BallAIState.h"
#include "game/arena/ai/FSMCore.h"
#include "platform/nav/Seeker.h"
#include "platform/physics/Collider.h"
#include "support/ArenaModuleFixture.h"

using namespace Korvo::Rondafel;
using platform::Vec3;

namespace {

// ---- the state machine ---------------------------------------------------------------

struct Recorder : FSMState {
    Recorder(int id, std::vector<std::string>& log) : id(id), log(log) {}
    int GetStateID() const override { return id; }
    void OnEnter(FSMCore&) override { log.push_back("enter " + std::to_string(id)); }
    void OnExcuting(FSMCore&, float heap) override {
        // The time step is cut to an integer so that the log compares as plain text: Tick(3) in
        // state 1 writes "tick 1 3".
        log.push_back("tick " + std::to_string(id) + " " + std::to_string(static_cast<int>(heap)));
    }
    void OnExit(FSMCore&) override { log.push_back("exit " + std::to_string(id)); }
    int id;
    // Shared by the recorders of a test, so their calls land in one sequence. The log must outlive
    // the states that write to it.
    std::vector<std::string>& log;
};

struct TestFSM : FSMCore {
    TestFSM() : FSMCore(nullptr) {}
};

// Three registrations under two identifiers leave two states. The log then proves the order of a
// switch, exit before enter, and shows that refused switches add nothing to it.
TEST(FSMCoreTest, RegistersOncePerIdentifierAndSwitchesOnlyToRegisteredStates) {
    std::vector<std::string> log;
    TestFSM fsm;
    fsm.Tick(1);  // nothing current yet
    fsm.RegisterState(std::make_unique<Recorder>(1, log));
    auto duplicate = std::make_unique<Recorder>(1, log);
    // Kept for comparing addresses: the state found under 1 must be the first one registered, not
    // this one.
    FSMState* dropped = duplicate.get();
    fsm.RegisterState(std::move(duplicate));
    fsm.RegisterState(std::make_unique<Recorder>(2, log));
    ASSERT_EQ(fsm.states.size(), 2u);
    EXPECT_NE(fsm.states.at(1).get(), dropped);

    fsm.SwitchState(7);  // not registered
    EXPECT_EQ(fsm.curState, nullptr);
    fsm.SwitchState(1);
    fsm.Tick(3);
    fsm.SwitchState(2);
    fsm.SwitchState(2);  // the current state is left and entered again
    // An unknown identifier leaves state 2 current without an exit, which is why the next tick
    // still reaches it.
    fsm.SwitchState(9);
    fsm.Tick(4);
    EXPECT_EQ(log, (std::vector<std::string>{"enter 1", "tick 1 3", "exit 1", "enter 2", "exit 2",
                                             "enter 2", "tick 2 4"}));
}

// ---- the opponents on a match ---------------------------------------------------------

class BallAITest : public ArenaModuleFixture {
protected:
    void SetUp() override {
        ArenaModuleFixture::SetUp();
        outlets() = {};
        // Locking the map gives every test the same ground, on which the positions used below are
        // chosen.
        data->isLockMap = true;
        data->_map = 9;  // the large round map
        manage = FindBallGameManage();
        manage->StartMatch();  // paused until released
    }
    BallInput* Ball(int seat) { return manage->ballInputDict.at(seat).get(); }
    BallAI* AI(int seat) { return Ball(seat)->GetComponent<BallAI>(); }
    void Fall(int seat) {
        platform::Clock::Advance(platform::TimeSpan::FromSeconds(1));
        auto* die = manage->gameScene()->dieCollider->GetComponent<platform::Collider>();
        // The trigger handler is called directly with the arena's death collider, so a ball can
        // fall without having to roll off the ground.
        Ball(seat)->OnTriggerEnter(die);
    }
    // Places a paused ball (the pause holds it where it was last recorded).
    void Place(int seat, Vec3 p) {
        Ball(seat)->transform()->set_position(p);
        Ball(seat)->dataSystem->pos = p;
    }
    // The opponent at `seat` with nothing in flight, switched to `state`.
    BallAI* Quiet(int seat, int state) {
        BallAI* ai = AI(seat);
        // Cancelled before the switch, since entering the hang-out state asks for a path of its
        // own, which a later cancel would drop as well. An old path arriving late could otherwise
        // change the state under test.
        ai->seeker->CancelCurrentPathRequest();
        ai->fsmCore->SwitchState(state);
        return ai;
    }
    // Finding a target with `target` the only seat to draw.
    void FindTarget(BallAI* ai, BallInput* target) {
        auto seats = manage->ballInputDict;
        // The target is drawn while the state is being entered, so the dictionary needs to be
        // narrowed just for the switch. It is restored before the next frame, which then sees the
        // full set of balls again.
        manage->ballInputDict = {{0, target}};
        ai->fsmCore->SwitchState(FindTargetState);
        manage->ballInputDict = seats;
    }
    bool Decided(const BallAI* ai) {
        // At the end of a path an opponent may look for a target or hang out. The tests accept
        // either, because the outcome is not fixed.
        return ai->stateID() == FindTargetState || ai->stateID() == HangOutState;
    }

    BallGameManage* manage = nullptr;
};

TEST_F(BallAITest, EveryOpponentSpawnsHangingOutWithItsSeekerAndADisabledFunnel) {
    EXPECT_EQ(AI(0), nullptr);  // the player's ball is the joystick's
    for (int seat = 1; seat < data->chairsNumber; ++seat) {
        BallAI* ai = AI(seat);
        ASSERT_TRUE(ai) << seat;
        EXPECT_EQ(ai->selfBallInput.get(), Ball(seat));
        EXPECT_EQ(ai->seeker.get(), Ball(seat)->GetComponent<platform::Seeker>());
        ASSERT_TRUE(ai->funnelModifier);
        EXPECT_FALSE(ai->funnelModifier->enabled());
        EXPECT_EQ(ai->fsmCore->states.size(), 4u);
        EXPECT_EQ(ai->fsmCore->userData, ai);
        EXPECT_EQ(ai->stateID(), HangOutState);
        // Entering the hang-out state has requested a path, but no frame has run since to deliver
        // it.
        EXPECT_FALSE(ai->path.has_value());  // asked for, not there yet
        EXPECT_FALSE(ai->seeker->IsDone());
    }
}

// Pausing holds the balls in place, not the decisions: states change, paths arrive and the stick
// direction is set while the position stays the same.
TEST_F(BallAITest, WhilePausedOpponentsAlreadyFollowPathsButStandStill) {
    std::vector<Vec3> held;
    for (int seat = 1; seat < data->chairsNumber; ++seat)
        held.push_back(Ball(seat)->transform()->position());
    Frames(30);
    ASSERT_TRUE(manage->isPause);
    for (int seat = 1; seat < data->chairsNumber; ++seat) {
        BallAI* ai = AI(seat);
        SCOPED_TRACE("seat " + std::to_string(seat));
        // Seat 1 is at index 0, because seat 0 belongs to the player and was not recorded.
        EXPECT_EQ(Ball(seat)->transform()->position(), held[seat - 1]);
        ASSERT_TRUE(ai->path.has_value());
        EXPECT_FALSE(ai->path->vectorPath.empty());
        if (ai->stateID() == AttackState || ai->stateID() == HangOutState) {
            // Steering toward the waypoint being approached.
            Vec3 w = ai->path->vectorPath[ai->pathSub()];
            Vec3 p = Ball(seat)->transform()->position();
            // Steering ignores height: the vector is flattened before it is normalised, so a
            // waypoint above or below the ball does not shorten the direction.
            Vec3 expected = Vec3{w.x - p.x, 0, w.z - p.z}.normalized();
            EXPECT_LT(Vec3::Distance(Ball(seat)->joystickDir, expected), 1e-4f);
        }
    }
}

TEST_F(BallAITest, AnOpponentThatDrawsItsOwnSeatGoesBackToHangingOut) {
    Frames(2);
    BallAI* ai = Quiet(3, HangOutState);
    // The draw fails inside the switch itself, so the state is back at hanging out before any
    // frame runs.
    FindTarget(ai, Ball(3));  // the only seat to draw holds this very ball
    EXPECT_EQ(ai->stateID(), HangOutState);
    EXPECT_EQ(ai->enemyBallInput.get(), nullptr);
    EXPECT_FALSE(ai->seeker->IsDone());  // the hang-out path is on its way
}

TEST_F(BallAITest, AFallenBallIsNoTarget) {
    Frames(2);
    BallAI* ai = Quiet(3, HangOutState);
    Fall(5);
    // One entry has fallen and the other is the opponent itself, so whichever seat is drawn gives
    // no target. Repeating the draw makes it likely that both cases come up.
    manage->ballInputDict = {{0, Ball(5)}, {1, Ball(3)}};
    for (int draw = 0; draw < 8; ++draw) {
        // A failed draw goes back to hanging out and asks for a new path, which is dropped before
        // the next attempt.
        ai->seeker->CancelCurrentPathRequest();
        ai->fsmCore->SwitchState(FindTargetState);
        EXPECT_EQ(ai->stateID(), HangOutState);
        EXPECT_EQ(ai->enemyBallInput.get(), nullptr);
    }
}

TEST_F(BallAITest, ATargetThatFallsAfterThePathWasAskedForIsStillDrivenTo) {
    Frames(2);
    BallAI* ai = Quiet(3, HangOutState);
    Place(5, {4, 0.5f, 4});
    Frame();
    // Read after a frame, so this is where the pause really holds the target when the path is
    // requested.
    Vec3 stood = Ball(5)->transform()->position();
    BallInput* target = Ball(5);
    FindTarget(ai, target);
    EXPECT_EQ(ai->stateID(), FindTargetState);
    EXPECT_EQ(ai->enemyBallInput.get(), target);
    Fall(5);
    // Moved well away from where it stood. A path that followed the ball would end near (-8, 0);
    // this one must end at the place noted at the request.
    Place(5, {-8, 0.5f, 0});
    Frame();  // the path arrives after this frame's update
    ASSERT_EQ(ai->stateID(), AttackState);
    ASSERT_TRUE(ai->path.has_value());
    EXPECT_EQ(ai->pathSub(), 0);
    Vec3 end = ai->path->vectorPath.back();
    EXPECT_LT(Vec3::Distance({end.x, 0, end.z}, {stood.x, 0, stood.z}), 0.1f);
    // Along the path, waypoint by waypoint: still attacking until the last one is reached.
    int count = static_cast<int>(ai->path->vectorPath.size());
    // Placing the ball on waypoint i lets one frame move the index on by one, even when the next
    // waypoint is close by. The half unit of height does not matter, as reach is measured flat.
    // After the last waypoint the opponent decides again and the index returns to 0.
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(ai->stateID(), AttackState) << "waypoint " << i;
        ASSERT_EQ(ai->pathSub(), i);
        Place(3, ai->path->vectorPath[i] + Vec3{0, 0.5f, 0});
        Frame();
    }
    EXPECT_TRUE(Decided(ai)) << ai->stateID();
    EXPECT_EQ(ai->pathSub(), 0);
}

// The offset leads from the ball to the single waypoint of its path; reached tells whether the
// next tick should end that path.
struct WaypointCase {
    Vec3 offset;
    bool reached;
};

// The cases enclose the reach: (1.06, 1.06) is about 1.499 away on the flat and counts as reached,
// 1.6 does not. The offset (1, 5, 0) is over 5 units away in space but 1 on the flat, so it is
// reached.
TEST_F(BallAITest, AOneWaypointPathEndsOnTheFirstTickWithinReachMeasuredFlat) {
    const WaypointCase cases[] = {
        {{1, 0, 0}, true},          {{0, 0, -1.49f}, true}, {{1, 5, 0}, true},  // height ignored
        {{1.06f, -3, 1.06f}, true}, {{1.6f, 0, 0}, false},  {{0, 0.2f, 3}, false},
    };
    Frames(2);
    for (const WaypointCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset.x) + "," + std::to_string(c.offset.y) + "," +
                     std::to_string(c.offset.z));
        BallAI* ai = Quiet(4, AttackState);
        Vec3 p = Ball(4)->transform()->position();
        platform::Path one;
        one.vectorPath = {p + c.offset};
        // The path is installed by hand, so the index must be reset too, or it could point past
        // the single waypoint.
        ai->set_pathSub(0);
        ai->path = one;
        Frame();
        Vec3 flat = Vec3{c.offset.x, 0, c.offset.z}.normalized();
        // Steering is set even on the tick that ends the path, so this holds for reached and
        // unreached waypoints alike.
        EXPECT_LT(Vec3::Distance(Ball(4)->joystickDir, flat), 1e-4f);
        EXPECT_EQ(ai->pathSub(), 0);
        if (c.reached)
            EXPECT_TRUE(Decided(ai)) << ai->stateID();
        else
            EXPECT_EQ(ai->stateID(), AttackState);
    }
}

TEST_F(BallAITest, AnEmptyPathEndsAtOnce) {
    Frames(2);
    BallAI* ai = Quiet(4, AttackState);
    Vec3 steering = Ball(4)->joystickDir;
    ai->set_pathSub(0);
    // A path without waypoints is not the same as no path: it has arrived, so the opponent decides
    // again instead of waiting.
    ai->path = platform::Path{};  // no route came back
    Frame();
    EXPECT_TRUE(Decided(ai)) << ai->stateID();
    // With no waypoint to aim at, the last direction is left as it was.
    EXPECT_EQ(Ball(4)->joystickDir, steering);
}

// In a frame the update runs first and the path is delivered after it. The late path therefore
// replaces the dead state until the next update, whose dead check runs before any steering.
TEST_F(BallAITest, APathArrivingAfterTheFallAttacksForOneFrameOnlyBeforeDeadTakesOver) {
    Frames(2);
    BallAI* ai = Quiet(6, HangOutState);
    FindTarget(ai, Ball(2));
    ASSERT_EQ(ai->stateID(), FindTargetState);
    Fall(6);
    // A direction set by hand, so that a single attack step would show up as a change.
    const Vec3 steering{0, 0, -1};
    Ball(6)->joystickDir = steering;
    Frame();  // update: dead; then the path arrives and switches to attacking
    EXPECT_EQ(ai->stateID(), AttackState);
    Frame();  // the dead check comes before the attack step
    EXPECT_EQ(ai->stateID(), DeadState);
    EXPECT_EQ(Ball(6)->joystickDir, steering);
    Frames(5);
    // With no further path on its way, nothing brings the opponent back from the dead state.
    EXPECT_EQ(ai->stateID(), DeadState);
}

TEST_F(BallAITest, InBotMatchesThePlayersSeatCarriesTheSameAI) {
    manage->DestroyArena();
    Frame();
    // The flag matters while the match is being started: it is cleared straight afterwards and the
    // player's ball still has its AI.
    manage->steerPlayer = true;
    manage->StartMatch();
    manage->steerPlayer = false;
    BallAI* ai = AI(0);
    ASSERT_TRUE(ai);
    EXPECT_EQ(ai->selfBallInput.get(), Ball(0));
    EXPECT_EQ(ai->stateID(), HangOutState);
}

TEST_F(BallAITest, ReleasedOpponentsRoamAttackAndFall) {
    manage->isPause = false;
    // One counter for each of the four states, indexed by the state's number, hence the check for
    // a negative one before counting.
    std::vector<int> seen(4, 0);
    // 1800 frames of free play. The course is not fixed, so the test asks that each of the three
    // living states occurred and at least one opponent fell, not when or which.
    for (int frame = 0; frame < 60 * 30; ++frame) {
        Frame();
        for (int seat = 1; seat < data->chairsNumber; ++seat)
            if (BallAI* ai = AI(seat); ai && ai->stateID() >= 0) ++seen[ai->stateID()];
    }
    EXPECT_GT(seen[HangOutState], 0);
    EXPECT_GT(seen[FindTargetState], 0);
    EXPECT_GT(seen[AttackState], 0);
    int fallen = 0;
    for (int seat = 1; seat < data->chairsNumber; ++seat)
        if (Ball(seat)->dataSystem->isDead) {
            ++fallen;
            EXPECT_EQ(AI(seat)->stateID(), DeadState);
        }
    EXPECT_GT(fallen, 0);
}

}  // namespace
