#pragma once
// The arithmetic of a match, kept free of the scene so that it reads as the rules it is:
// the terms of a push, the dash hysteresis, fan bands, growth, ranking, gold, the time
// events and the map choice. BallInput, BallForceManage, FanBase and the hub call these.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/core/Math.h"

namespace Korvo::Rondafel {

class BallData;

namespace MatchRules {

// Angle in degrees (0-180) between `forward` on the ground plane and the direction from
// `centre` to `point`, normalised first and then projected; 0 is straight ahead.
float HitAngle(platform::Vec3 forward, platform::Vec3 centre, platform::Vec3 point);

// Push by size difference: entry |k| of disparityForce with k the whole size steps by which
// the striker is larger (negative when smaller), negated when k < 0.
float SizeForce(const BallData& data, float strikerDiameter, float ownDiameter);
// Push by the striker's hit angle; bands include their lower bound.
float AngleForce(const BallData& data, float clnAngle);
// A ball hit at 120 degrees or more from its front was struck from behind.
bool StruckFromBehind(float angle);
// Skin bonuses, integer divisions: the striker's force against the ball's stabilisation.
int SkinForce(int strikerForceAddition, int ownStabilizationAddition);
// The player's additional force helps the player's strikes and softens hits on the player.
float PlayerForce(bool strikerIsPlayer, bool selfIsPlayer, int playerAdditionalForce);
// No push is weaker than this.
constexpr float kMinimumPush = 5;
float ApplyMinimum(float force);

// Dash state after a frame at `speed`: on at 7 and above, off at 5 and below, unchanged
// in between.
bool NextQuickness(bool current, float speed);

// Wind of a fan at distance d with the band width `distance`: band 2 wind_2, band 3
// wind_3, every other band wind_1.
float FanWind(float d, float distance, float wind1, float wind2, float wind3);

// The creditor's new diameter: one rise plus whatever the victim had grown, capped.
float GrownDiameter(float own, float victim, float killRiseScale, float ballMaxScale);

struct RankEntry {
    int chairID = 0;
    float diameter = 1;
    bool isDead = false;
    std::optional<platform::DateTime> deathTime;
};
// Indices into `balls` (given in seat order) from rank 1 down: the living by diameter,
// largest first, then the dead by death time, latest first. Adjacent-swap passes that
// swap only on strictly smaller keep seat order on ties; a dead pair with a missing time
// is never swapped.
std::vector<int> RankOrder(const std::vector<RankEntry>& balls);

// The game-over decision is taken while it is still open, when fewer than two balls live
// or when the player's ball is the one falling.
bool DecidesMatch(bool detectionOpen, int livingCount, bool fallingIsPlayer);

// Gold of the match: kills times killGold plus the rank's gold, raised by the skin bonus
// percent (fraction kept). A rank without an entry earns no rank gold.
float MatchGold(int kills, int killGold, const std::vector<int>& rankingGold, int rank,
                int skinGoldAddition);

// The analytics event of a match by its whole seconds: "time1" below 60 ... "time5" from 240.
std::string TimeEventName(int seconds);

// The map variant of a match: the locked map, or by the games counted so far (the first
// match sees 1). Draws from the engine's random generator.
int ChooseMap(bool isLockMap, int lockedMap, int gamesNumber, int sceneCount);

}  // namespace MatchRules
}  // namespace Korvo::Rondafel
