#pragma once
// One numbered play rule: its adverts in order of preference and the least time between
// two plays.
#include <vector>

namespace LumBasic::AD {

class ADCenter;
class ADOuterwear;

class ADRule {
public:
    void Init() {}
    // Index in Ads of the first advert that can play now; -1 when none can.
    int CanPlay() const;
    // Plays the first ready advert (the most preferred one, which then waits for its
    // load, when none is ready), unless the rule is in its cooldown. Returns the advert
    // asked to play, null when the cooldown refused.
    ADOuterwear* Play();

    ADCenter* adcenter = nullptr;
    int Id = 0;
    std::vector<ADOuterwear*> Ads;
    float PlayDur = 0;

private:
    float nextPlayTime = 0;
};

}  // namespace LumBasic::AD
