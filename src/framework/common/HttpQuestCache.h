#pragma once
// Converted download results kept in memory per URL for a number of seconds.
#include <any>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/common/HttpQuest.h"
#include "framework/common/WedCallBackNS.h"
#include "platform/core/Time.h"

namespace LumBasic::Common {

class HttpQuestCache {
public:
    struct CacheObj {
        std::string url;
        float endTime = 0;
        std::any data;  // empty until the body has arrived
    };

    template <typename T>
    static void QuestData(const std::string& url, std::shared_ptr<WedCallBackNS<T>> call,
                          float cacheTime);
    static void OnUpdate();
    static void Clear();
    static void Clear(const std::string& url);

    static bool Has(const std::string& url) { return cacheDic().count(url) != 0; }

private:
    template <typename T>
    class MCallBack : public IWebCallBack {
    public:
        MCallBack(std::shared_ptr<WedCallBackNS<T>> call, std::string url, float cacheTime)
            : _call(std::move(call)), _url(std::move(url)), _cacheTime(cacheTime) {}
        void Send(const std::string& url, const std::vector<uint8_t>& d) override {
            T value = _call->ConvertData(d);
            Store(_url, _cacheTime, value);
            _call->CallData(url, value);
        }
        void Error(const std::string& url, const std::string& e) override { _call->Error(url, e); }

    private:
        std::shared_ptr<WedCallBackNS<T>> _call;
        std::string _url;
        float _cacheTime;
    };

    static void Store(const std::string& url, float cacheTime, std::any value);
    static std::unordered_map<std::string, std::shared_ptr<CacheObj>>& cacheDic();
    static std::vector<std::shared_ptr<CacheObj>>& cacheList();
};

template <typename T>
void HttpQuestCache::QuestData(const std::string& url, std::shared_ptr<WedCallBackNS<T>> call,
                               float cacheTime) {
    auto found = cacheDic().find(url);
    if (found != cacheDic().end()) {
        if (cacheTime > 0) {
            // An entry whose body has not arrived (still downloading, or failed) is no
            // hit: the call goes on to the download, which answers "downloading" while
            // the first one runs and fetches afresh after a failure.
            if (const T* value = std::any_cast<T>(&found->second->data)) {
                call->CallData(url, *value);
                return;
            }
        } else {
            Clear(url);
        }
    }
    if (cacheTime > 0 && !cacheDic().count(url)) {
        auto entry = std::make_shared<CacheObj>();
        entry->url = url;
        cacheDic().emplace(url, std::move(entry));
    }
    HttpQuest::QuestData(url, std::make_shared<MCallBack<T>>(std::move(call), url, cacheTime));
}

}  // namespace LumBasic::Common
