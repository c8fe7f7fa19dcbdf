/*
 * Holds the match's arithmetic as free functions over plain values: collision forces, wind,
 * growth, ranking, gold and map choice. Nothing is stored between calls, and only ChooseMap draws
 * random numbers.
 */
#include "game/arena/MatchRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/arena/BallData.h"
#include "platform/core/Random.h"

namespace Korvo::Rondafel::MatchRules {

using platform::Vec3;

float HitAngle(Vec3 forward, Vec3 centre, Vec3 point) {
    Vec3 f{forward.x, 0, forward.z};
    // Dropping the height keeps the angle horizontal. It is unsigned, 0 to 180: a hit straight
    // ahead gives 0, one from the side 90.
    Vec3 n = (point - centre).normalized();
    n.y = 0;
    return Vec3::Angle(f, n);
}

float SizeForce(const BallData& data, float strikerDiameter, float ownDiameter) {
    if (data.killRiseScale <= 0 || data.disparityForce.empty()) return 0;
    // Diameters are sums of float rises: a difference of exactly one step can come out a
    // hair below it, so whole steps are counted with a small tolerance.
    float steps = (strikerDiameter - ownDiameter) / data.killRiseScale;
    // The cast cuts toward zero, so the tolerance follows the sign. With a step of 0.1, a striker
    // 0.29999 larger counts 3 steps and reads entry 3; a smaller striker gets the negated entry.
    int k = static_cast<int>(steps + (steps < 0 ? -1e-3f : 1e-3f));
    size_t index = std::min<size_t>(std::abs(k), data.disparityForce.size() - 1);
    float f = data.disparityForce[index];
    return k < 0 ? -f : f;
}

float AngleForce(const BallData& d, float a) {
    if (a >= 140 && a < 360) return d.angle_140_180_Force;
    if (a >= 0 && a < 10) return d.angle_0_10_Force;
    if (a >= 10 && a < 30) return d.angle_10_30_Force;
    if (a >= 30 && a < 60) return d.angle_30_60_Force;
    if (a >= 60 && a < 90) return d.angle_60_90_Force;
    if (a >= 90 && a < 140) return d.angle_90_140_Force;
    return 0;
}

bool StruckFromBehind(float angle) {
    // This limit lies inside the 90 to 140 force band, so a hit at 130 is from behind yet uses
    // angle_90_140_Force.
    return angle >= 120;
}

int SkinForce(int strikerForceAddition, int ownStabilizationAddition) {
    // Each side is divided on its own: 15 against 9 gives 1 - 0 = 1, where dividing the difference
    // would give 0.
    return strikerForceAddition / 10 - ownStabilizationAddition / 10;
}

float PlayerForce(bool strikerIsPlayer, bool selfIsPlayer, int playerAdditionalForce) {
    float f = 0;
    if (strikerIsPlayer) f += playerAdditionalForce;
    if (selfIsPlayer) f -= playerAdditionalForce;
    return f;
}

float ApplyMinimum(float force) {
    return std::max(force, kMinimumPush);
}

bool NextQuickness(bool current, float speed) {
    if (speed >= 7) return true;
    if (speed <= 5) return false;
    // Between 5 and 7 the state is kept, so a speed wavering around one limit does not make it
    // flicker.
    return current;
}

float FanWind(float d, float distance, float wind1, float wind2, float wind3) {
    if (distance <= 0) return wind1;
    // With a band length of 3, a distance of 7 falls in band 2 and gives wind2, and 10 gives
    // wind3.
    int band = static_cast<int>(d / distance);
    if (band == 2) return wind2;
    if (band == 3) return wind3;
    return wind1;
}

float GrownDiameter(float own, float victim, float killRiseScale, float ballMaxScale) {
    // A victim of diameter 1 adds just the step: 1.2 with a step of 0.1 grows to 1.3, or to 1.8
    // when the victim measured 1.5.
    float grown = own + killRiseScale + (victim - 1);
    return grown >= ballMaxScale ? ballMaxScale : grown;
}

std::vector<int> RankOrder(const std::vector<RankEntry>& balls) {
    std::vector<int> living, dead;
    for (int i = 0; i < static_cast<int>(balls.size()); ++i)
        (balls[i].isDead ? dead : living).push_back(i);
    // Only neighbours strictly out of order are swapped, so ties keep their input order. A missing
    // death time compares as equal to everything, which is not an ordering std::sort accepts.
    auto passSort = [](std::vector<int>& v, auto before) {
        for (size_t n = v.size(); n > 1; --n)
            for (size_t j = 0; j + 1 < n; ++j)
                if (before(v[j + 1], v[j])) std::swap(v[j], v[j + 1]);
    };
    passSort(living, [&](int a, int b) { return balls[b].diameter < balls[a].diameter; });
    passSort(dead, [&](int a, int b) {
        const auto &ta = balls[a].deathTime, &tb = balls[b].deathTime;
        return ta && tb && *tb < *ta;
    });
    living.insert(living.end(), dead.begin(), dead.end());
    return living;
}

bool DecidesMatch(bool detectionOpen, int livingCount, bool fallingIsPlayer) {
    return detectionOpen && (livingCount < 2 || fallingIsPlayer);
}

float MatchGold(int kills, int killGold, const std::vector<int>& rankingGold, int rank,
                int skinGoldAddition) {
    float gold = static_cast<float>(kills) * static_cast<float>(killGold);
    if (rank >= 1 && rank <= static_cast<int>(rankingGold.size())) gold += rankingGold[rank - 1];
    // Three kills at 10 plus 50 for the rank make 80, and an addition of 20 percent brings 96.
    return gold + gold * skinGoldAddition / 100.0f;
}

std::string TimeEventName(int s) {
    if (s < 60) return "time1";
    if (s < 120) return "time2";
    if (s < 180) return "time3";
    if (s < 240) return "time4";
    return "time5";
}

int ChooseMap(bool isLockMap, int lockedMap, int gamesNumber, int sceneCount) {
    if (isLockMap) return lockedMap;
    static constexpr int kFirst[] = {9, 11, 12};
    static constexpr int kFourth[] = {7, 13, 12};
    if (gamesNumber <= 3) return kFirst[platform::Random::Range(0, 3)];
    if (gamesNumber == 4) return kFourth[platform::Random::Range(0, 3)];
    // The upper bound is exclusive, so 14 scenes give a map from 2 to 13.
    return platform::Random::Range(2, sceneCount);
}

}  // namespace Korvo::Rondafel::MatchRules
