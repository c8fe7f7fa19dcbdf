/*
 * Checks the match's arithmetic and decisions as plain function calls, with no scene or physics.
 * The cases cover the forces of a hit, the dash and fan thresholds, growth, ranking, gold, time
 * events and the choice of map. Most tests run a table of inputs placed on and just beside each
 * boundary, so a changed comparison such as < to <= shows up. The random map choice is tested by
 * drawing many times and comparing the set of results.
 */
#include "game/arena/MatchRules.h"

#include <gtest/gtest.h>

#include <set>

#include "game/arena/BallData.h"
#include "platform/core/Random.h"

using namespace Korvo::Rondafel;
using platform::DateTime;
using platform::Vec3;

namespace {

// Supplies a force table of eleven entries, 1.5 per step, so an expected size force is simply the
// step count times 1.5.
struct Defaults : BallData {
    Defaults() { disparityForce = {0, 1.5f, 3, 4.5f, 6, 7.5f, 9, 10.5f, 12, 13.5f, 15}; }
};

TEST(MatchRules, HitAngleIsMeasuredOnTheGroundPlane) {
    struct Case {
        Vec3 forward, point;
        float angle;
    };
    // Both vectors are flattened before measuring. In the last case the forward becomes (0, 0, 1)
    // and the direction to the point is (1, 0, 1), which gives 45 degrees.
    const Case cases[] = {
        {{0, 0, 1}, {0, 0, 2}, 0},
        {{0, 0, 1}, {0, 5, 2}, 0},  // height of the point does not matter
        {{0, 0, 1}, {1, 0, 0}, 90},
        {{0, 0, 1}, {0, 0, -1}, 180},
        {{0, 0.9f, 1}, {1, 0, 1}, 45},  // nor the forward's tilt
    };
    for (const Case& c : cases)
        EXPECT_NEAR(MatchRules::HitAngle(c.forward, {0, 0, 0}, c.point), c.angle, 1e-3f);
}

TEST(MatchRules, AngleBandsIncludeTheirLowerBound) {
    Defaults d;
    struct Case {
        float angle, force;
    };
    // Each band runs from its lower bound up to, but not including, the next one. The last band
    // goes on past 180 up to 360, and angles outside 0 to 360 give no force.
    const Case cases[] = {{0, 20},     {9.99f, 20}, {10, 18},    {29.9f, 18}, {30, 16},
                          {59.9f, 16}, {60, 14},    {89.9f, 14}, {90, 12},    {139.9f, 12},
                          {140, 10},   {180, 10},   {359, 10},   {-1, 0},     {360, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(MatchRules::AngleForce(d, c.angle), c.force) << c.angle;
}

TEST(MatchRules, SizeForceCountsWholeStepsBothWays) {
    Defaults d;
    float one = 1 + d.killRiseScale;  // a ball with one kill
    struct Case {
        float striker, own, force;
    };
    // The gap is divided by the step of 0.06 and cut to whole steps, which index the table; the
    // sign tells who is larger. For 1.3 against 1 that is 0.3 / 0.06 = 5 steps, so 7.5. The last
    // case, 1.18 against 1.06, is two steps and gives 3, so the gap matters and not the size
    // itself.
    const Case cases[] = {
        {1, 1, 0},
        {one, 1, 1.5f},  // exactly one step, despite float sums
        {1, one, -1.5f},
        {1 + 0.05f, 1, 0},  // under one step
        {1.3f, 1, 7.5f},    // five steps
        {1, 1.3f, -7.5f},
        {1.63f, 1, 15},  // ten steps, the largest gap there is
        {1 + 0.06f + 0.06f + 0.06f, 1 + 0.06f, 3},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(MatchRules::SizeForce(d, c.striker, c.own), c.force)
            << c.striker << " vs " << c.own;
}

TEST(MatchRules, SmallTermsAndTheMinimum) {
    EXPECT_FALSE(MatchRules::StruckFromBehind(119.9f));
    EXPECT_TRUE(MatchRules::StruckFromBehind(120));
    // Each value is cut to whole tens before subtracting. For 30 and 19 that is 3 - 1 = 2, while
    // subtracting first would give 11 and so 1.
    EXPECT_EQ(MatchRules::SkinForce(29, 0), 2);
    EXPECT_EQ(MatchRules::SkinForce(30, 19), 2);
    EXPECT_EQ(MatchRules::SkinForce(9, 10), -1);
    // The first flag adds the bonus, the second subtracts it, and with neither set the term is 0.
    EXPECT_EQ(MatchRules::PlayerForce(true, false, 7), 7);
    EXPECT_EQ(MatchRules::PlayerForce(false, true, 7), -7);
    EXPECT_EQ(MatchRules::PlayerForce(false, false, 7), 0);
    EXPECT_EQ(MatchRules::PlayerForce(true, false, -3), -3);  // a negative bonus works both ways
    EXPECT_EQ(MatchRules::ApplyMinimum(4.9f), 5);
    EXPECT_EQ(MatchRules::ApplyMinimum(-30), 5);
    EXPECT_EQ(MatchRules::ApplyMinimum(5.1f), 5.1f);
}

TEST(MatchRules, DashHysteresis) {
    struct Case {
        bool before;
        float speed;
        bool after;
    };
    // The dash starts at a speed of 7 and ends at 5. In between the previous state is kept, so a
    // speed wavering around one threshold does not make it flicker.
    const Case cases[] = {{false, 6.99f, false}, {false, 7, true}, {true, 6, true},
                          {true, 5.01f, true},   {true, 5, false}, {false, 5, false},
                          {false, 0, false},     {true, 30, true}};
    for (const Case& c : cases)
        EXPECT_EQ(MatchRules::NextQuickness(c.before, c.speed), c.after) << c.speed;
}

TEST(MatchRules, FanBands) {
    const float third = 2;  // reach 6
    struct Case {
        float d, wind;
    };
    // With a third of 2, the middle wind starts at 2 * 2 = 4 and the outer one at 3 * 2 = 6. Past
    // 4 * 2 = 8 the wind falls back to the first value.
    const Case cases[] = {{0, 1}, {3.99f, 1}, {4, 2},     {5.99f, 2},
                          {6, 3}, {7.99f, 3}, {8.01f, 1}, {100, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(MatchRules::FanWind(c.d, third, 1, 2, 3), c.wind) << c.d;
}

TEST(MatchRules, GrowthPassesOnTheVictimsGrowthAndIsCapped) {
    EXPECT_FLOAT_EQ(MatchRules::GrownDiameter(1, 1, 0.06f, 1.63f), 1.06f);
    // The victim's growth above 1 is added along with the usual rise: 1 + 0.3 + 0.06 = 1.36.
    EXPECT_FLOAT_EQ(MatchRules::GrownDiameter(1, 1.3f, 0.06f, 1.63f), 1.36f);
    EXPECT_FLOAT_EQ(MatchRules::GrownDiameter(1.6f, 1, 0.06f, 1.63f), 1.63f);
    EXPECT_FLOAT_EQ(MatchRules::GrownDiameter(1.57f, 1, 0.06f, 1.63f), 1.63f);  // reaching it
}

TEST(MatchRules, RankingLivingBySizeThenDeadByDeathTime) {
    auto at = [](int s) { return DateTime::FromParts(2026, 12, 22, 10, 0, s); };
    // An entry holds seat, diameter, whether it is dead, and the time of death. Seats 0 and 2 tie
    // at 1.06 and keep their order; the dead follow with the latest fall first, at 9, 7 and 5
    // seconds.
    std::vector<MatchRules::RankEntry> balls = {
        {0, 1.06f, false, {}}, {1, 1.12f, false, {}}, {2, 1.06f, false, {}},
        {3, 1, true, at(5)},   {4, 1, true, at(9)},   {5, 1, true, at(7)},
    };
    EXPECT_EQ(MatchRules::RankOrder(balls), (std::vector<int>{1, 0, 2, 4, 5, 3}));

    // Equal sizes keep seat order: the player wins ties.
    std::vector<MatchRules::RankEntry> tied = {
        {0, 1, false, {}}, {1, 1, false, {}}, {2, 1, false, {}}};
    EXPECT_EQ(MatchRules::RankOrder(tied), (std::vector<int>{0, 1, 2}));

    // A dead pair with a missing time stays as it is.
    std::vector<MatchRules::RankEntry> missing = {
        {0, 1, true, {}}, {1, 1, true, at(3)}, {2, 1, true, at(4)}};
    // Seat 0 has no time and keeps its place, while seats 1 and 2 still swap because second 4 is
    // later than second 3.
    EXPECT_EQ(MatchRules::RankOrder(missing), (std::vector<int>{0, 2, 1}));
}

TEST(MatchRules, TheDecision) {
    // The arguments are whether the match is still undecided, how many balls remain, and whether
    // the player is the one who fell.
    EXPECT_TRUE(MatchRules::DecidesMatch(true, 5, true));    // the player falls first
    EXPECT_TRUE(MatchRules::DecidesMatch(true, 1, false));   // the last opponent falls
    EXPECT_FALSE(MatchRules::DecidesMatch(true, 2, false));  // an opponent falls, two remain
    EXPECT_FALSE(MatchRules::DecidesMatch(false, 1, true));  // already decided
}

TEST(MatchRules, Gold) {
    const std::vector<int> ranking = {300, 220, 180};
    EXPECT_FLOAT_EQ(MatchRules::MatchGold(0, 20, ranking, 1, 0), 300);
    EXPECT_FLOAT_EQ(MatchRules::MatchGold(3, 20, ranking, 2, 0), 280);
    // Kills times their price plus the rank's prize, raised by a percentage: (3 * 20 + 220) * 1.15
    // = 322.
    EXPECT_FLOAT_EQ(MatchRules::MatchGold(3, 20, ranking, 2, 15), 322);
    EXPECT_FLOAT_EQ(MatchRules::MatchGold(1, 20, ranking, 3, 5), 210);
    EXPECT_FLOAT_EQ(MatchRules::MatchGold(1, 25, ranking, 3, 3), 211.15f);  // fraction kept
    // Rank 4 lies past the end of the three prizes, so the kills alone count: 2 * 20 = 40.
    EXPECT_FLOAT_EQ(MatchRules::MatchGold(2, 20, ranking, 4, 0), 40);       // no rank entry
}

TEST(MatchRules, TimeEvents) {
    struct Case {
        int s;
        const char* name;
    };
    // A new event starts with each full minute, and the fifth covers everything from 240 seconds
    // on.
    const Case cases[] = {{0, "time1"},   {59, "time1"},  {60, "time2"},
                          {119, "time2"}, {120, "time3"}, {179, "time3"},
                          {239, "time4"}, {240, "time5"}, {5000, "time5"}};
    for (const Case& c : cases)
        EXPECT_EQ(MatchRules::TimeEventName(c.s), c.name) << c.s;
}

TEST(MatchRules, MapChoiceByGamesNumberAndTheLock) {
    // A fixed seed makes the draws the same on each run, so the comparison of sets cannot fail now
    // and then.
    platform::Random::InitState(3);
    struct Case {
        int games;
        std::set<int> allowed;
    };
    std::set<int> later;
    // From the fifth game on, maps 2 to 15 may come up; 16 is the number of maps, not a valid
    // index.
    for (int i = 2; i < 16; ++i)
        later.insert(i);
    const Case cases[] = {
        {1, {9, 11, 12}}, {3, {9, 11, 12}}, {4, {7, 12, 13}}, {5, later}, {40, later}};
    for (const Case& c : cases) {
        std::set<int> seen;
        // With at most 14 maps to hit, 400 draws leave practically no chance of missing one, so
        // equality shows both that each allowed map occurs and that no other does.
        for (int i = 0; i < 400; ++i)
            seen.insert(MatchRules::ChooseMap(false, 0, c.games, 16));
        EXPECT_EQ(seen, c.allowed) << c.games;
    }
    // One game number from each of the three ranges above, to show that the lock overrides them
    // all.
    for (int games : {1, 4, 9})
        EXPECT_EQ(MatchRules::ChooseMap(true, 6, games, 16), 6);
}

}  // namespace
