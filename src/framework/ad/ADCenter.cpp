#include "framework/ad/ADCenter.h"

#include <algorithm>

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"
#include "framework/ad/ADMgr.h"
#include "framework/ad/ADOuterwear.h"
#include "framework/ad/ADRule.h"
#include "platform/assets/Asset.h"
#include "platform/assets/AssetGroup.h"
#include "platform/web/WebRequest.h"

namespace LumBasic::AD {

ADCenter::ADCenter(std::vector<std::string> urls) : cfgurls(std::move(urls)), localpath(LocalCfg) {
    DownloadConfig();
    // The local rules stand from the start, so their adverts load while the download runs:
    // waiting for the first question left the session's first video unloaded, refused as
    // a network failure while both networks would fill. A download replaces them later.
    InitLocalConfig();
}

ADCenter::~ADCenter() {
    if (webquest) webquest->Dispose();
    rules.clear();
    ados.clear();
    for (auto& [type, entry] : admgrDic)
        entry.mgr->UnloadAll();
}

void ADCenter::DownloadConfig() {
    if (curcurindex >= cfgurls.size()) {
        webquest.reset();
        return;
    }
    webquest = platform::WebRequest::Get(cfgurls[curcurindex]);
    webquest->set_timeout(DownloadTimeOut);
    // A body past the size a configuration may have is cut off while it streams, and the
    // rules come from the host asked: a redirect elsewhere is an error, not the rules.
    webquest->set_max_bytes(ADCenterConfig::kMaxText);
    webquest->set_redirects(platform::WebRequest::Redirects::SameHost);
    webquest->SendWebRequest();
    ++curcurindex;
}

void ADCenter::OnUpdate() {
    // A manager's update may deliver a result whose listener changes the manager list.
    for (size_t i = 0; i < ADMgrs.size(); ++i)
        ADMgrs[i]->OnUpdate();
    if (webquest && webquest->isDone()) {
        auto done = std::move(webquest);
        if (done->result() == platform::WebRequest::Result::Success) {
            XDebug::Log("ad rules: downloaded " + done->url(), LogHelper::SYS);
            OnDownOver(done->bytes());
        } else if (done->isTooLarge()) {
            // The host did send a body, only one no configuration can be: like any other
            // body that is not a configuration, it ends the download.
            XDebug::LogError("ad rules: downloaded configuration refused: " + done->error(),
                             LogHelper::SYS);
        } else {
            XDebug::LogWarning("ad rules: " + done->url() + ": " + done->error(), LogHelper::SYS);
            DownloadConfig();
        }
    }
}

namespace {

// The configuration of a text, with what had to be converted in it logged; none (logged)
// when it is none.
std::shared_ptr<ADCenterConfig> ParseLogged(const std::string& text, const std::string& what) {
    std::string error;
    std::vector<std::string> coerced;
    auto cfg = ADCenterConfig::Parse(text, error, &coerced);
    if (!cfg) {
        XDebug::LogError("ad rules: " + what + " refused: " + error, LogHelper::SYS);
        return nullptr;
    }
    for (const std::string& note : coerced)
        XDebug::LogWarning("ad rules: " + what + ": " + note, LogHelper::SYS);
    return cfg;
}

}  // namespace

void ADCenter::OnDownOver(const std::vector<uint8_t>& data) {
    // A refused body ends the download; the configuration in force stays.
    if (auto cfg = ParseLogged(std::string(data.begin(), data.end()), "downloaded configuration"))
        LoadCfg(std::move(cfg));
}

void ADCenter::InitLocalConfig() {
    if (m_cfg) return;
    XDebug::Log("ad rules: local copy " + localpath, LogHelper::SYS);
    auto* text = platform::Resources::Load<platform::TextAsset>(localpath);
    if (!text) {
        XDebug::LogError("ad rules: local configuration missing: " + localpath, LogHelper::SYS);
        return;
    }
    if (auto cfg = ParseLogged(text->text, "local configuration")) LoadCfg(std::move(cfg));
}

std::unique_ptr<ADOuterwear> ADCenter::MakeWrapper(ADMgr& mgr, const std::string& adId) {
    std::unique_ptr<ADOuterwear> ado;
    ADBase* unit = nullptr;
    switch (mgr.GetADType(adId)) {
        case ADType::RewardedVideo:
            ado = std::make_unique<ADOuterwear_RewardedVideo>();
            unit = mgr.CreatRewardedVideo(adId);
            break;
        case ADType::InterstitialVideo:
            ado = std::make_unique<ADOuterwear_InterstitialVideo>();
            unit = mgr.CreatInterstitialVideo(adId);
            break;
        case ADType::Interstitial:
            ado = std::make_unique<ADOuterwear_Interstitial>();
            unit = mgr.CreatInterstitial(adId);
            break;
        case ADType::AppWall:
            ado = std::make_unique<ADOuterwear_AppWall>();
            unit = mgr.CreatAppWall(adId);
            break;
        case ADType::Native:
            ado = std::make_unique<ADOuterwear_Native>();
            unit = mgr.CreatNative(adId);
            break;
        case ADType::Banner:
            ado = std::make_unique<ADOuterwear_Banner>();
            unit = mgr.CreatBanner(adId);
            break;
        default:
            XDebug::LogError("NO AD:" + adId, LogHelper::SYS);
            return nullptr;
    }
    if (!unit) {
        XDebug::LogError("AD be used:" + adId, LogHelper::SYS);
        return nullptr;
    }
    ado->adcenter = this;
    ado->admgr = &mgr;
    ado->Init(unit);
    unit->OnResult = [this, w = ado.get()](ADBase::Result r) { OnUnitResult(*w, r); };
    return ado;
}

void ADCenter::LoadCfg(std::shared_ptr<ADCenterConfig> cfg) {
    m_cfg = std::move(cfg);
    XDebug::Log("ad rules: " + std::to_string(m_cfg->ADInfo->size()) + " adverts, " +
                    std::to_string(m_cfg->RuleInfo->size()) + " rules",
                LogHelper::SYS);
    std::map<int, ADOuterwear*> idmap;
    for (auto& ado : ados)
        ado->Id = -1;
    for (auto& [type, entry] : admgrDic)
        entry.state = false;

    for (const auto& item : *m_cfg->ADInfo) {
        auto slot = admgrDic.find(item.ADMgrType);
        if (slot == admgrDic.end()) {
            auto mgr = ADMgr::Creat(item.ADMgrType);
            if (!mgr) {
                // A network without a manager here: the entry is skipped, the rest loads.
                XDebug::LogError("NO AD MGR:" + std::to_string(item.ADMgrType) + " for " +
                                     item.ADId.value_or("(none)"),
                                 LogHelper::SYS);
                continue;
            }
            ADMgrs.push_back(mgr.get());
            slot = admgrDic.emplace(item.ADMgrType, ADMgrStateStruct{std::move(mgr), false}).first;
        }
        slot->second.state = true;
        ADMgr& mgr = *slot->second.mgr;
        if (!item.ADId) {
            XDebug::LogError("NO AD:(none)", LogHelper::SYS);
            continue;
        }
        // A unit is reused only from the same network: the id of another network's unit
        // may be dropped with that network below.
        ADOuterwear* found = GetADOByADId(*item.ADId);
        if (found && found->admgr != &mgr) found = nullptr;
        if (found) {
            found->Id = item.Id;
        } else if (auto ado = MakeWrapper(mgr, *item.ADId)) {
            ado->Id = item.Id;
            found = ado.get();
            ados.push_back(std::move(ado));
        }
        if (found) idmap[item.Id] = found;
    }

    // Wrappers the new configuration no longer names are retired.
    std::erase_if(ados, [&](const std::unique_ptr<ADOuterwear>& ado) {
        if (ado->Id != -1) return false;
        for (auto& [id, w] : idmap)
            if (w == ado.get()) return false;
        ado->OnUnload();
        return true;
    });
    // So are whole networks it no longer names; their units are unloaded at once, as no
    // later update of theirs will.
    for (auto it = admgrDic.begin(); it != admgrDic.end();) {
        if (it->second.state) {
            ++it;
            continue;
        }
        it->second.mgr->Clear();
        it->second.mgr->UnloadAll();
        std::erase(ADMgrs, it->second.mgr.get());
        it = admgrDic.erase(it);
    }

    rules.clear();
    for (const auto& r : *m_cfg->RuleInfo) {
        std::vector<ADOuterwear*> ads;
        for (int id : r.Ads)
            if (auto it = idmap.find(id); it != idmap.end()) ads.push_back(it->second);
        if (ads.empty()) continue;
        auto rule = std::make_unique<ADRule>();
        rule->adcenter = this;
        rule->Id = r.Id;
        rule->Ads = std::move(ads);
        rule->PlayDur = r.PlayDur;
        rule->Init();
        rules.push_back(std::move(rule));
    }
}

bool ADCenter::CanPlay(int ruleid) {
    InitLocalConfig();
    ADRule* rule = GetRule(ruleid);
    return rule && rule->CanPlay() != -1;
}

void ADCenter::Play(int ruleid) {
    InitLocalConfig();
    ADRule* rule = GetRule(ruleid);
    if (!rule) return;
    if (ADOuterwear* ad = rule->Play()) Note(*ad, ruleid, std::nullopt);
}

void ADCenter::OnUnitResult(const ADOuterwear& from, ADBase::Result r) {
    if (auto it = adid2ruleid.find(from.Id); it != adid2ruleid.end()) Note(from, it->second, r);
    OnADResult(from.Id, r);
}

void ADCenter::Note(const ADOuterwear& ad, int rule, std::optional<ADBase::Result> result) {
    PlayNote note{rule, ad.admgr->NetworkName(), ad.ADType(), result};
    std::string what =
        "rule " + std::to_string(rule) + " " + note.network + " " + ADTypeName(note.kind);
    if (result)
        XDebug::Log("ad result: " + what + " " + ADBase::ResultName(*result), LogHelper::SYS);
    else
        XDebug::Log("ad play: " + what, LogHelper::SYS);
    Played.Invoke(note);
}

ADOuterwear* ADCenter::GetADO(int id) const {
    for (auto& ado : ados)
        if (ado->Id == id) return ado.get();
    return nullptr;
}

ADRule* ADCenter::GetRule(int id) const {
    for (auto& rule : rules)
        if (rule->Id == id) return rule.get();
    return nullptr;
}

ADOuterwear* ADCenter::GetADOByADId(const std::string& id) const {
    for (auto& ado : ados)
        if (ado->ADId() == id) return ado.get();
    return nullptr;
}

void ADCenter::OnADResult(int id, ADBase::Result r) {
    if (!OnResult) return;
    auto it = adid2ruleid.find(id);
    if (it == adid2ruleid.end()) {
        // A result of an advert no rule has played (a banner opened by the user ...):
        // there is no rule to name, so it is logged and dropped.
        XDebug::LogWarning("ad result of advert " + std::to_string(id) + " that no rule played",
                           LogHelper::SYS);
        return;
    }
    auto listener = OnResult;  // the listener may replace itself
    listener(it->second, r);
}

void ADCenter::Clear() {
    for (auto& ado : ados)
        ado->OnUnload();
    ados.clear();
    // Rules point at the wrappers; they go with them.
    rules.clear();
}

}  // namespace LumBasic::AD
