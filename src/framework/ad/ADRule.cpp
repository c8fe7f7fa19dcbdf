/*
 * Plays the first ready advert of a rule and tells the center which rule asked for it.
 */
#include "framework/ad/ADRule.h"

#include "framework/ad/ADCenter.h"
#include "framework/ad/ADOuterwear.h"

namespace LumBasic::AD {

int ADRule::CanPlay() const {
    for (size_t i = 0; i < Ads.size(); ++i)
        if (Ads[i]->CanPlay()) return static_cast<int>(i);
    return -1;
}

ADOuterwear* ADRule::Play() {
    float now = ADBase::Now();
    if (now < nextPlayTime) return nullptr;
    int index = CanPlay();
    ADOuterwear* ad = Ads[index < 0 ? 0 : static_cast<size_t>(index)];
    adcenter->SetMap(ad->Id, Id);
    ad->Play();
    // Counted from the request, even when the advert still waits for its load.
    nextPlayTime = now + PlayDur;
    return ad;
}

}  // namespace LumBasic::AD
