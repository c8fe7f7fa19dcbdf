#pragma once
// GET downloads addressed by URL, polled once per frame by whoever uses them. One download
// per URL at a time; each has 5 seconds of real time.
#include <memory>
#include <string>
#include <vector>

#include "framework/common/IWebCallBack.h"

namespace platform {
class WebRequest;
}

namespace LumBasic::Common {

class HttpQuest {
public:
    static constexpr float QuestOutTime = 5.0f;

    // One download in flight. Disposing it ends the transfer and drops the callback.
    struct HttpQuestPD {
        float timer = 0;
        std::string url;
        std::shared_ptr<platform::WebRequest> www;
        std::shared_ptr<IWebCallBack> call;

        void Dispose();
    };

    static void QuestData(const std::string& url, std::shared_ptr<IWebCallBack> call);
    static void OnUpdate();
    static void Clear();

    static size_t Count() { return questList().size(); }

private:
    static std::vector<HttpQuestPD>& questList();
};

}  // namespace LumBasic::Common
