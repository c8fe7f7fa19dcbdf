/*
 * Runs downloads from one shared list. QuestData starts a transfer and queues it with a deadline;
 * OnUpdate polls the list and reports each outcome through Send or Error, so nothing is delivered
 * unless it keeps being called. Updating and clearing also drive HttpQuestCache, which needs no
 * pump of its own.
 */
#include "framework/common/HttpQuest.h"

#include "framework/common/HttpQuestCache.h"
#include "platform/core/Time.h"
#include "platform/web/WebRequest.h"

namespace LumBasic::Common {

std::vector<HttpQuest::HttpQuestPD>& HttpQuest::questList() {
    static std::vector<HttpQuestPD> list = [] {
        std::vector<HttpQuestPD> v;
        v.reserve(5);
        return v;
    }();
    return list;
}

void HttpQuest::HttpQuestPD::Dispose() {
    if (www) www->Dispose();
    www.reset();
    call.reset();
}

void HttpQuest::QuestData(const std::string& url, std::shared_ptr<IWebCallBack> call) {
    for (const HttpQuestPD& pd : questList()) {
        // The running transfer keeps its own callback; the second caller gets an error at once and
        // is not queued.
        if (pd.url == url) {
            call->Error(url, "downloading");
            return;
        }
    }
    HttpQuestPD pd;
    pd.www = platform::WebRequest::Get(url);
    pd.call = std::move(call);
    pd.url = url;
    // A download started at 12.0 times out at the first poll later than 17.0.
    pd.timer = platform::Time::realtimeSinceStartup() + QuestOutTime;
    pd.www->SendWebRequest();
    questList().push_back(std::move(pd));
}

void HttpQuest::OnUpdate() {
    HttpQuestCache::OnUpdate();
    auto& list = questList();
    // Entries leave the list before their callback runs, so a callback may issue a new
    // download for the same URL (or clear everything) safely.
    for (size_t i = 0; i < list.size();) {
        HttpQuestPD& entry = list[i];
        if (!entry.www) {
            ++i;
            continue;
        }
        const float now = platform::Time::realtimeSinceStartup();
        if (now > entry.timer) {
            HttpQuestPD pd = std::move(entry);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            pd.call->Error(pd.url, "请求超时！");
            pd.Dispose();
            // A failure ends this pass; the entries behind it wait for the next call.
            return;
        }
        if (!entry.www->isDone()) {
            ++i;
            continue;
        }
        // Moved out first, since erasing invalidates the reference. The next entry slides into i,
        // so i stays put after a success.
        HttpQuestPD pd = std::move(entry);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        if (pd.www->isHttpError() || pd.www->isNetworkError()) {
            pd.call->Error(pd.url, pd.www->error());
            pd.Dispose();
            return;
        }
        pd.call->Send(pd.url, pd.www->bytes());
        pd.Dispose();
    }
}

void HttpQuest::Clear() {
    HttpQuestCache::Clear();
    // Detached before disposal, so the shared list is already empty while transfers end. The
    // callbacks hear neither Send nor Error.
    auto list = std::move(questList());
    questList().clear();
    for (HttpQuestPD& pd : list)
        pd.Dispose();
}

}  // namespace LumBasic::Common
