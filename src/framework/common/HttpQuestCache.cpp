/*
 * Keeps each entry in a dictionary for lookup by URL and, once its data has arrived, also in a
 * list that OnUpdate scans for expiry. Both share the same CacheObj, so removal has to take it out
 * of both. An entry still waiting for its body is only in the dictionary and does not expire.
 */
#include "framework/common/HttpQuestCache.h"

#include <algorithm>

namespace LumBasic::Common {

std::unordered_map<std::string, std::shared_ptr<HttpQuestCache::CacheObj>>&
HttpQuestCache::cacheDic() {
    static std::unordered_map<std::string, std::shared_ptr<CacheObj>> dic;
    return dic;
}

std::vector<std::shared_ptr<HttpQuestCache::CacheObj>>& HttpQuestCache::cacheList() {
    static std::vector<std::shared_ptr<CacheObj>> list;
    return list;
}

void HttpQuestCache::Store(const std::string& url, float cacheTime, std::any value) {
    if (cacheTime <= 0) return;
    auto found = cacheDic().find(url);
    // The entry was cleared during the download, so the late result is not cached.
    if (found == cacheDic().end()) return;
    std::shared_ptr<CacheObj> entry = found->second;
    entry->data = std::move(value);
    // Stored at 50 with a cacheTime of 10, it is dropped by the first update after 60.
    entry->endTime = platform::Time::realtimeSinceStartup() + cacheTime;
    if (std::find(cacheList().begin(), cacheList().end(), entry) == cacheList().end())
        cacheList().push_back(std::move(entry));
}

void HttpQuestCache::OnUpdate() {
    auto& list = cacheList();
    const float now = platform::Time::realtimeSinceStartup();
    for (size_t i = 0; i < list.size();) {
        if (list[i]->endTime < now) {
            // The dictionary goes first: the list still owns the object whose url is the key.
            cacheDic().erase(list[i]->url);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void HttpQuestCache::Clear() {
    cacheDic().clear();
    cacheList().clear();
}

void HttpQuestCache::Clear(const std::string& url) {
    auto found = cacheDic().find(url);
    if (found == cacheDic().end()) return;
    auto& list = cacheList();
    // Done before the dictionary erase, which would invalidate found.
    list.erase(std::remove(list.begin(), list.end(), found->second), list.end());
    cacheDic().erase(found);
}

}  // namespace LumBasic::Common
