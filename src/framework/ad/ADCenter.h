#pragma once
// The one object through which the game shows adverts. The game asks whether a numbered
// rule can play (CanPlay), sets its result listener (OnResult) and plays the rule (Play);
// the result (rule id, Success or Fail) comes back later on the main thread. Which adverts
// stand behind a rule comes from the ad-rule configuration, downloaded from a list of
// addresses at start-up; the local copy in content is in force from the start until a
// download replaces it.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/ad/ADBase.h"
#include "framework/ad/ADCenterConfig.h"
#include "framework/ad/ADType.h"
#include "platform/core/Event.h"

namespace platform {
class Transform;
class WebRequest;
}  // namespace platform

namespace LumBasic::AD {

class ADMgr;
class ADOuterwear;
class ADRule;

class ADCenter {
public:
    static constexpr const char* LocalCfg = "ADRuleCfg_Android";
    static constexpr int DownloadTimeOut = 10;

    struct ADMgrStateStruct {
        std::unique_ptr<ADMgr> mgr;
        bool state = false;  // the configuration being loaded still names this network
    };

    explicit ADCenter(std::vector<std::string> urls);
    ~ADCenter();
    ADCenter(const ADCenter&) = delete;
    ADCenter& operator=(const ADCenter&) = delete;

    // Every frame (possibly twice): updates the managers (which delivers pending results)
    // and polls the configuration download.
    void OnUpdate();
    bool CanPlay(int ruleid);
    void Play(int ruleid);

    ADOuterwear* GetADO(int id) const;
    ADRule* GetRule(int id) const;
    ADOuterwear* GetADOByADId(const std::string& id) const;
    void SetMap(int ad, int rule) { adid2ruleid[ad] = rule; }
    void OnADResult(int id, ADBase::Result r);
    void Clear();

    // The single result listener; setting it replaces the one before.
    std::function<void(int ruleid, ADBase::Result r)> OnResult;
    // Where native adverts are shown; the host sets it.
    platform::Transform* Data_Transform = nullptr;

    // What observers hear of the adverts the rules play, on the main thread: once when a
    // rule starts one (no result yet) and once when it reports, before OnResult does. The
    // network and kind are those of the unit that actually plays, spelt as
    // ADMgr::NetworkName and ADTypeName give them ("admob", "rewardedVideo"); logs and the
    // bot matches' report rely on these spellings.
    struct PlayNote {
        int rule = 0;
        std::string network;
        ADType kind = ADType::None;
        std::optional<ADBase::Result> result;
    };
    platform::Event<const PlayNote&> Played;

    const std::vector<ADMgr*>& managers() const { return ADMgrs; }
    const std::vector<std::unique_ptr<ADOuterwear>>& wrappers() const { return ados; }
    const std::vector<std::unique_ptr<ADRule>>& ruleList() const { return rules; }
    const ADCenterConfig* config() const { return m_cfg.get(); }
    bool downloading() const { return webquest != nullptr; }

private:
    void DownloadConfig();
    void OnDownOver(const std::vector<uint8_t>& data);
    void InitLocalConfig();
    void LoadCfg(std::shared_ptr<ADCenterConfig> cfg);
    // The wrapper and unit for one configured advert; null (logged) when none can be made.
    std::unique_ptr<ADOuterwear> MakeWrapper(ADMgr& mgr, const std::string& adId);
    void OnUnitResult(const ADOuterwear& from, ADBase::Result r);
    void Note(const ADOuterwear& ad, int rule, std::optional<ADBase::Result> result);

    std::vector<ADMgr*> ADMgrs;
    std::map<int, ADMgrStateStruct> admgrDic;
    std::map<int, int> adid2ruleid;
    std::vector<std::unique_ptr<ADOuterwear>> ados;
    std::vector<std::unique_ptr<ADRule>> rules;
    std::shared_ptr<ADCenterConfig> m_cfg;
    std::vector<std::string> cfgurls;
    std::string localpath;
    size_t curcurindex = 0;
    std::shared_ptr<platform::WebRequest> webquest;
};

}  // namespace LumBasic::AD
