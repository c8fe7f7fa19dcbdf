// The push a struck ball takes, measured on the real bodies of a match: every term shows up
// in the velocity the impulse gives.
#include <gtest/gtest.h>

#include <functional>

#include "game/arena/ArenaOutlets.h"
#include "game/arena/BallDataSystem.h"
#include "game/arena/BallInput.h"
#include "platform/physics/Rigidbody.h"
#include "support/ArenaModuleFixture.h"

using namespace Korvo::Rondafel;
using platform::Quat;
using platform::Vec3;

namespace {

class PushTest : public ArenaModuleFixture {
protected:
    void SetUp() override {
        ArenaModuleFixture::SetUp();
        t = 20;
        outlets() = {};
        manage = FindBallGameManage();
        data->isLockMap = true;
        data->_map = 0;
        manage->StartMatch();
        // The opponents' random skins would add their own terms.
        for (auto& [seat, ball] : manage->ballInputDict) {
            BallDataSystem& d = *ball->dataSystem;
            d.skinForceAddition = d.skinStabilizationAddition = 0;
        }
    }
    BallInput* Ball(int seat) { return manage->ballInputDict.at(seat).get(); }
    void Place(BallInput* b, Vec3 at, Vec3 forward) {
        b->transform()->set_position(at);
        b->transform()->set_rotation(Quat::LookRotation(forward));
        b->dataSystem->pos = at;
        b->dataSystem->rotate = b->transform()->rotation();
        b->rigbody->set_velocity({});
        b->rigbody->set_angularVelocity({});
    }
    // The struck ball's velocity right after `striker` hits it at the struck ball's front
    // (head-on) or back (from behind).
    // `behind` puts the striker at the struck ball's back, driving the same way; otherwise
    // the two meet head-on.
    Vec3 Push(int strikerSeat, int struckSeat, bool behind,
              const std::function<void(BallInput&, BallInput&)>& setup = {}) {
        BallInput* striker = Ball(strikerSeat);
        BallInput* struck = Ball(struckSeat);
        Place(struck, {0, 0.5f, 0}, {0, 0, 1});
        // Apart, so that the physics step below leaves both where they were put.
        if (behind)
            Place(striker, {0, 0.5f, -3}, {0, 0, 1});
        else
            Place(striker, {0, 0.5f, 3}, {0, 0, -1});
        manage->isPause = true;  // held still while the physics picks the poses up
        platform::Time::BeginFrame(0.02f, t += 0.02);
        engine->RunFrame();
        struck->rigbody->set_velocity({});
        if (setup) setup(*striker, *struck);
        struck->CalculateForce(striker, {0, 0.5f, behind ? -0.5f : 0.5f});
        return struck->rigbody->velocity();
    }
    float Mass() { return Ball(1)->rigbody->mass(); }

    BallGameManage* manage = nullptr;
};

TEST_F(PushTest, HeadOnBetweenEqualBallsIsTheAngleTermAndTheFirstSizeStep) {
    Vec3 v = Push(2, 1, false);
    EXPECT_NEAR(v.z, -(20 + data->disparityForce[0]) / Mass(), 1e-3);
    EXPECT_NEAR(v.y, 0, 0.1f * v.magnitude());
    EXPECT_FALSE(Ball(1)->isFly);
}

TEST_F(PushTest, TheTermsAddUp) {
    struct Case {
        const char* what;
        int striker, struck;
        bool behind;
        std::function<void(BallInput&, BallInput&)> setup;
        float force;
    };
    prefs->set_playerAdditionalForce(7);
    const Case cases[] = {
        {"from behind", 2, 1, true, {}, 20 + 15},
        {"two size steps larger", 2, 1, false,
         [](BallInput& s, BallInput&) { s.dataSystem->diameter = 1.12f; }, 20 + 3},
        {"two size steps smaller", 2, 1, false,
         [](BallInput&, BallInput& b) { b.dataSystem->diameter = 1.12f; }, 20 - 3},
        {"skins", 2, 1, false,
         [](BallInput& s, BallInput& b) {
             s.dataSystem->skinForceAddition = 25;
             b.dataSystem->skinStabilizationAddition = 19;
         },
         20 + 2 - 1},
        {"the player strikes", 0, 1, false, {}, 20 + 7},
        {"the player is struck", 1, 0, false, {}, 20 - 7},
        {"never below five", 2, 1, false,
         [](BallInput&, BallInput& b) { b.dataSystem->skinStabilizationAddition = 300; }, 5},
    };
    for (const Case& c : cases) {
        Vec3 v = Push(c.striker, c.struck, c.behind, c.setup);
        EXPECT_NEAR(v.magnitude(), c.force / Mass(), 1e-3) << c.what;
        EXPECT_NEAR(v.y, 0, 0.1f * v.magnitude()) << c.what;
        for (int seat : {c.striker, c.struck}) {
            BallDataSystem& d = *Ball(seat)->dataSystem;
            d.diameter = 1;
            d.skinForceAddition = d.skinStabilizationAddition = 0;
        }
    }
}

TEST_F(PushTest, AFlyingDashingStrikerAddsTwentyAndLaunches) {
    Vec3 v = Push(2, 1, false, [](BallInput& s, BallInput&) {
        s.isFly = true;
        s.set_isQuickness(true);
    });
    EXPECT_NEAR(v.magnitude(), 40 / Mass(), 1e-3);
    EXPECT_GT(v.y, 0);  // pushed from below the centre: off the ground
    EXPECT_TRUE(Ball(1)->isFly);
    EXPECT_FALSE(Ball(2)->isQuickness());  // the hit costs the striker its dash
}

}  // namespace
