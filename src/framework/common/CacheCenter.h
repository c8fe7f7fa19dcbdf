#pragma once
// Preloads a queue of named resources one after another, spread over frames, then serves
// them by key. The owner fills the queue, calls StartDown, pumps OnUpdate every frame and
// hears of each ready entry (OnCacheDownOver) and of the whole queue (OnDownOver).
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/common/CacheBase.h"
#include "platform/core/Event.h"

namespace LumBasic::Common {

class CacheCenter {
public:
    CacheCenter();

    platform::Event<> OnDownOver;
    platform::Event<CacheBase*> OnCacheDownOver;

    void AddReadyCache(std::shared_ptr<CacheBase> cb);
    void StartDown();
    void OnUpdate();
    CacheBase* Get(const std::string& key) const;
    // Unloads everything and resets; `over` runs before Clear returns. An entry still
    // loading is not stopped: it is stored and announced when it finishes.
    void Clear(const std::function<void()>& over);
    bool HaveData() const { return haveData; }

private:
    void GoNext();

    std::unordered_map<std::string, std::shared_ptr<CacheBase>> _cacheDic;
    std::vector<std::shared_ptr<CacheBase>> _readCache;
    size_t readIndex = 0;
    std::shared_ptr<CacheBase> curcache;
    bool haveData = false;
};

}  // namespace LumBasic::Common
