#include "framework/common/CDMgr.h"

#include <vector>

namespace LumBasic::Common {

// Once the manager has been destroyed (at shutdown) the static forms answer as for an
// absent key and start nothing.
void CDMgr::SetCD(const std::string& key, float time, float cur) {
    if (CDMgr* mgr = Instance()) mgr->_SetCD(key, time, cur);
}
float CDMgr::LeftTime(const std::string& key) {
    CDMgr* mgr = Instance();
    return mgr ? mgr->_LeftTime(key) : 0.0f;
}
float CDMgr::Percent(const std::string& key) {
    CDMgr* mgr = Instance();
    return mgr ? mgr->_Percent(key) : 0.0f;
}
bool CDMgr::HaveCD(const std::string& key) {
    return LeftTime(key) > 0;
}

void CDMgr::_SetCD(const std::string& key, float time, float cur) {
    if (time != 0) {
        auto& cd = cdDic[key];
        if (!cd) {
            cd = std::make_shared<CD>();
            cd->OnCDOver = [this, key] {
                removeCD.push_back(key);
                OnCDOver.Invoke(key);
            };
        }
        cd->SetDate(time, cur);
        return;
    }
    if (cdDic.erase(key) > 0) OnCDOver.Invoke(key);
}

float CDMgr::_LeftTime(const std::string& key) const {
    auto it = cdDic.find(key);
    return it == cdDic.end() ? 0.0f : it->second->LeftTime();
}

float CDMgr::_Percent(const std::string& key) const {
    auto it = cdDic.find(key);
    return it == cdDic.end() ? 0.0f : it->second->Percent();
}

void CDMgr::Update() {
    // Handlers may start or cancel cooldowns while we step: walk a snapshot and skip
    // entries that were cancelled or replaced meanwhile.
    std::vector<std::pair<std::string, std::shared_ptr<CD>>> live(cdDic.begin(), cdDic.end());
    for (auto& [key, cd] : live) {
        auto it = cdDic.find(key);
        if (it != cdDic.end() && it->second == cd) cd->Update();
    }
    while (!removeCD.empty()) {
        std::string key = std::move(removeCD.front());
        removeCD.pop_front();
        // A handler that restarted the cooldown from its OnCDOver keeps it running.
        auto it = cdDic.find(key);
        if (it != cdDic.end() && it->second->isOver) cdDic.erase(it);
    }
}

}  // namespace LumBasic::Common
