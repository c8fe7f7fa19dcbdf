#pragma once
// The ad center's handle on one configured advert: ties a configuration id to a network
// unit. One wrapper class per advert kind; banners and native adverts add Close().
#include <string>

#include "framework/ad/ADBase.h"
#include "framework/ad/ADType.h"

namespace LumBasic::AD {

class ADCenter;
class ADMgr;

class ADOuterwear {
public:
    virtual ~ADOuterwear() = default;

    virtual void Init(ADBase* ad) { ADPlayer = ad; }
    virtual void Play() { ADPlayer->Play(); }
    virtual void Close() {}
    // Retires the wrapper: its unit is marked for unloading and hears no more results.
    virtual void OnUnload();

    std::string ADId() const { return ADPlayer->Id(); }
    LumBasic::AD::ADType ADType() const;
    bool CanPlay() const { return ADPlayer->CanPlay(); }

    int Id = -1;  // the configuration id; -1 while a reload has not confirmed it
    ADCenter* adcenter = nullptr;
    ADMgr* admgr = nullptr;
    ADBase* ADPlayer = nullptr;
};

class ADOuterwear_RewardedVideo : public ADOuterwear {};
class ADOuterwear_InterstitialVideo : public ADOuterwear {};
class ADOuterwear_Interstitial : public ADOuterwear {};
class ADOuterwear_AppWall : public ADOuterwear {};

class ADOuterwear_Native : public ADOuterwear {
public:
    void Play() override;
    void Close() override;
};

class ADOuterwear_Banner : public ADOuterwear {
public:
    void Close() override { static_cast<ADBanner*>(ADPlayer)->Close(); }
};

}  // namespace LumBasic::AD
