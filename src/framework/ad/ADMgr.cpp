/*
 * Creates network managers by number and runs the life of their units. A number becomes a class
 * name, which is looked up in a table of factories. Each unit made passes through Register, which
 * starts it and gives adItems ownership. It leaves either in OnUpdate, once marked, or at once
 * through UnloadAll.
 */
#include "framework/ad/ADMgr.h"

#include <functional>
#include <map>

#include "framework/ad/MSynchronizationContext.h"
#include "framework/ad/admob/ADMgr_ADMOB.h"
#include "framework/ad/mintegral/ADMgr_Mintegral.h"

namespace LumBasic::AD {
namespace {

// The manager classes this system contains, by full class name. Network 1 names a class
// that does not exist here, so its lookup finds nothing.
const std::map<std::string, std::function<std::unique_ptr<ADMgr>()>>& Registry() {
    static const std::map<std::string, std::function<std::unique_ptr<ADMgr>()>> registry{
        {"LumBasic.AD.ADMgr_ADMOB", [] { return std::make_unique<ADMgr_ADMOB>(); }},
        {"LumBasic.AD.ADMgr_Mintegral", [] { return std::make_unique<ADMgr_Mintegral>(); }},
    };
    return registry;
}

}  // namespace

std::string ADMgr::ManagerName(int type) {
    switch (type) {
        case 0:
            return "ADMgr_ADMOB";
        case 1:
            return "ADMgr_AudienceNetwork";
        case 2:
            return "ADMgr_Mintegral";
        default:
            return "";
    }
}

std::unique_ptr<ADMgr> ADMgr::Creat(int type) {
    // Number 1 and unknown numbers both end here as a name not in the table, so the caller gets
    // null.
    auto it = Registry().find("LumBasic.AD." + ManagerName(type));
    if (it == Registry().end()) return nullptr;
    auto mgr = it->second();
    mgr->OnInit();
    return mgr;
}

void ADMgr::OnInit() {
    adItems.clear();
}

// Units stay in adItems after this, so pointers to them hold until the next OnUpdate or UnloadAll.
void ADMgr::Clear() {
    for (auto& unit : adItems)
        unit->Unload();
}

void ADMgr::OnUpdate() {
    MSynchronizationContext::Instance().Update();
    // The index moves on only when nothing was erased, since erasing shifts the next unit into the
    // same place. Indexing also stays valid if an update adds units.
    for (size_t i = 0; i < adItems.size();) {
        if (adItems[i]->__clear) {
            adItems[i]->OnUnLoad();
            adItems.erase(adItems.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            adItems[i]->OnUpdate();
            ++i;
        }
    }
}

void ADMgr::UnloadAll() {
    for (auto& unit : adItems)
        unit->OnUnLoad();
    adItems.clear();
}

template <typename T>
T* ADMgr::Register(std::unique_ptr<T> unit) {
    if (!unit) return nullptr;
    // The plain pointer survives the move into adItems, as the unit itself does not move. The
    // caller must not delete it.
    T* raw = unit.get();
    raw->OnLoad();
    adItems.push_back(std::move(unit));
    return raw;
}

ADRewardedVideo* ADMgr::CreatRewardedVideo(const std::string& id) {
    return Register(OnCreatRewardedVideo(id));
}
ADInterstitialVideo* ADMgr::CreatInterstitialVideo(const std::string& id) {
    return Register(OnCreatInterstitialVideo(id));
}
ADInterstitial* ADMgr::CreatInterstitial(const std::string& id) {
    return Register(OnCreatInterstitial(id));
}
ADAppWall* ADMgr::CreatAppWall(const std::string& id) {
    return Register(OnCreatAppWall(id));
}
ADNative* ADMgr::CreatNative(const std::string& id) {
    return Register(OnCreatNative(id));
}
ADBanner* ADMgr::CreatBanner(const std::string& id) {
    return Register(OnCreatBanner(id));
}

}  // namespace LumBasic::AD
