/*
 * Works through a queue one entry at a time: GoNext starts an entry, and OnUpdate polls it, stores
 * it by key, announces it and moves on. At most one entry finishes per update. After StartDown, a
 * new run is refused until Clear.
 */
#include "framework/common/CacheCenter.h"

#include <stdexcept>

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"

namespace LumBasic::Common {

CacheCenter::CacheCenter() {
    _readCache.reserve(30);
}

void CacheCenter::AddReadyCache(std::shared_ptr<CacheBase> cb) {
    if (cb) _readCache.push_back(std::move(cb));
}

void CacheCenter::StartDown() {
    if (haveData) {
        XDebug::LogError("CacheCenter Have Data", LogHelper::SYS);
        return;
    }
    GoNext();
    haveData = true;
}

void CacheCenter::GoNext() {
    // An empty queue gets here straight from StartDown, so OnDownOver can fire before StartDown
    // returns.
    if (readIndex == _readCache.size()) {
        curcache.reset();
        OnDownOver.Invoke();
        return;
    }
    curcache = _readCache[readIndex];
    curcache->OnLoad();
    ++readIndex;
}

void CacheCenter::OnUpdate() {
    if (!curcache || !curcache->IsDone()) return;
    // This copy keeps the entry and the `key` reference alive when GoNext replaces curcache.
    std::shared_ptr<CacheBase> done = curcache;
    const std::string& key = done->Key();
    if (_cacheDic.contains(key)) XDebug::LogError("CacheCenter Have Data:" + key, LogHelper::SYS);
    if (done->Error()) XDebug::LogError(*done->Error() + ":" + key, LogHelper::SYS);
    // A repeated key replaces the earlier entry here, but both stay in _readCache for Clear to go
    // through.
    _cacheDic[key] = done;
    OnCacheDownOver.Invoke(done.get());
    GoNext();
}

CacheBase* CacheCenter::Get(const std::string& key) const {
    auto it = _cacheDic.find(key);
    return it == _cacheDic.end() ? nullptr : it->second.get();
}

void CacheCenter::Clear(const std::function<void()>& over) {
    if (!over) throw std::invalid_argument("CacheCenter::Clear needs a completion callback");
    for (auto& cb : _readCache)
        if (!cb->Error()) cb->OnUnload();
    _readCache.clear();
    _cacheDic.clear();
    haveData = false;
    readIndex = 0;
    over();
}

}  // namespace LumBasic::Common
