#pragma once
// One manager per advertising network: reads the network's unit list, makes units on
// request and drives them every update. Managers are made by network number.
#include <memory>
#include <string>
#include <vector>

#include "framework/ad/ADBase.h"
#include "framework/ad/ADType.h"

namespace LumBasic::AD {

class ADMgr {
public:
    virtual ~ADMgr() = default;

    // The manager of network `type` (0 AdMob, 2 Mintegral), initialised; null for a
    // number without a manager class.
    static std::unique_ptr<ADMgr> Creat(int type);
    // The class name network `type` maps to ("" for a number outside the table).
    static std::string ManagerName(int type);

    virtual void OnInit();
    // The network's short name in lower case, as --ads names it ("admob", "mintegral").
    virtual const char* NetworkName() const = 0;
    virtual ADType GetADType(const std::string& id) = 0;
    // Marks every unit for unloading; the next OnUpdate unloads them.
    virtual void Clear();

    // Delivers the results posted from SDK threads, then updates every unit (unloading
    // and dropping the marked ones).
    void OnUpdate();
    // Unloads and drops every unit now (the manager is about to go).
    void UnloadAll();

    // Make, start and register one unit of that kind; null when the network has none.
    ADRewardedVideo* CreatRewardedVideo(const std::string& id);
    ADInterstitialVideo* CreatInterstitialVideo(const std::string& id);
    ADInterstitial* CreatInterstitial(const std::string& id);
    ADAppWall* CreatAppWall(const std::string& id);
    ADNative* CreatNative(const std::string& id);
    ADBanner* CreatBanner(const std::string& id);

    std::vector<std::unique_ptr<ADBase>> adItems;

protected:
    virtual std::unique_ptr<ADRewardedVideo> OnCreatRewardedVideo(const std::string& id) = 0;
    virtual std::unique_ptr<ADInterstitialVideo> OnCreatInterstitialVideo(
        const std::string& id) = 0;
    virtual std::unique_ptr<ADInterstitial> OnCreatInterstitial(const std::string& id) = 0;
    virtual std::unique_ptr<ADAppWall> OnCreatAppWall(const std::string& id) = 0;
    virtual std::unique_ptr<ADNative> OnCreatNative(const std::string& id) = 0;
    virtual std::unique_ptr<ADBanner> OnCreatBanner(const std::string& id) = 0;

private:
    template <typename T>
    T* Register(std::unique_ptr<T> unit);
};

}  // namespace LumBasic::AD
