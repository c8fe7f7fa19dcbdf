#include "platform/web/WebRequests.h"

#include <curl/curl.h>

#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/web/WebRequest.h"

namespace platform {

namespace {

// The one multi handle and the requests it runs, keyed by their easy handle. Holding the
// shared pointer keeps a request alive while its transfer runs.
struct Transfers {
    CURLM* multi = nullptr;
    std::unordered_map<CURL*, std::shared_ptr<WebRequest>> running;

    Transfers() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
        // One connection per host: requests to a host go out one after another in the
        // order they were made (statistics records arrive in the order they were sent),
        // over one kept-alive connection.
        curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, 1L);
    }
    ~Transfers() {
        for (auto& [easy, request] : running)
            curl_multi_remove_handle(multi, easy);
        running.clear();
        curl_multi_cleanup(multi);
    }
};

Transfers& transfers() {
    static Transfers instance;
    return instance;
}

}  // namespace

void WebRequests::Start(const std::shared_ptr<WebRequest>& request) {
    Transfers& t = transfers();
    auto* easy = static_cast<CURL*>(request->easy_);
    CURLMcode code = curl_multi_add_handle(t.multi, easy);
    if (code != CURLM_OK) {
        request->Fail(curl_multi_strerror(code));
        return;
    }
    t.running.emplace(easy, request);
}

void WebRequests::Abort(WebRequest& request) {
    Transfers& t = transfers();
    auto* easy = static_cast<CURL*>(request.easy_);
    auto it = t.running.find(easy);
    if (it == t.running.end()) return;
    std::shared_ptr<WebRequest> keep = std::move(it->second);
    t.running.erase(it);
    curl_multi_remove_handle(t.multi, easy);
}

void WebRequests::Poll() {
    Transfers& t = transfers();
    if (t.running.empty()) return;
    int active = 0;
    CURLMcode code = curl_multi_perform(t.multi, &active);
    if (code != CURLM_OK) Log::Error(std::string("web requests: ") + curl_multi_strerror(code));
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(t.multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        CURLcode result = msg->data.result;
        auto it = t.running.find(easy);
        curl_multi_remove_handle(t.multi, easy);
        if (it == t.running.end()) continue;
        std::shared_ptr<WebRequest> request = std::move(it->second);
        t.running.erase(it);
        request->Finish(result, request->errorBuffer_.get());
    }
}

size_t WebRequests::Drain(std::chrono::milliseconds budget) {
    using Clock = std::chrono::steady_clock;
    Transfers& t = transfers();
    const auto deadline = Clock::now() + budget;
    Poll();
    while (!t.running.empty()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        // Sleeps in the socket wait until something happens or a short slice passes.
        int slice = static_cast<int>(std::min<long long>(left.count(), 50));
        curl_multi_poll(t.multi, nullptr, 0, slice, nullptr);
        Poll();
    }
    return t.running.size();
}

size_t WebRequests::InFlight() {
    return transfers().running.size();
}

}  // namespace platform
