#include "platform/web/WebRequests.h"

#include <curl/curl.h>

#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/web/WebRequest.h"

namespace platform {

namespace {

using SteadyClock = std::chrono::steady_clock;

// The one multi handle and the requests it runs, keyed by their easy handle. Holding the
// shared pointer keeps a request alive while its transfer runs or waits.
//
// A host takes one post at a time; later posts to it wait in order. So posts reach a host
// in the order they were made (statistics records arrive in the order they were sent),
// over one kept-alive connection. Downloads run side by side.
struct Transfers {
    CURLM* multi = nullptr;
    std::unordered_map<CURL*, std::shared_ptr<WebRequest>> running;
    std::unordered_set<std::string> busyHosts;
    std::unordered_map<std::string, std::deque<std::shared_ptr<WebRequest>>> waiting;
    size_t waitingCount = 0;

    Transfers() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
    }
    ~Transfers() {
        for (auto& [easy, request] : running)
            curl_multi_remove_handle(multi, easy);
        running.clear();
        waiting.clear();
        curl_multi_cleanup(multi);
    }
};

Transfers& transfers() {
    static Transfers instance;
    return instance;
}

// "scheme://host:port" of a URL; empty when it does not parse (curl then reports why).
std::string HostKey(const std::string& url) {
    CURLU* parsed = curl_url();
    std::string key;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* port = nullptr;
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0);
        curl_url_get(parsed, CURLUPART_HOST, &host, 0);
        curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT);
        if (scheme && host) key = std::string(scheme) + "://" + host + ":" + (port ? port : "");
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(parsed);
    return key;
}

// Web transfers advance first in every frame, so that what finished is seen as done by
// the frame's updates.
[[maybe_unused]] const bool installed = Engine::AddInstaller(
    [](Engine& engine) { engine.AddHook(FramePhase::Input, &WebRequests::Poll, -1000); });

}  // namespace

bool WebRequests::Launch(const std::shared_ptr<WebRequest>& request) {
    Transfers& t = transfers();
    auto* easy = static_cast<CURL*>(request->easy_);
    if (request->timeout_ > 0) {
        // Time spent waiting for the host counts against the request's time-out.
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
            SteadyClock::now() - request->sentAt_);
        const long left = request->timeout_ * 1000L - static_cast<long>(waited.count());
        if (left <= 0) {
            request->Fail("Request timed out while waiting for its host");
            return false;
        }
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, left);
    }
    CURLMcode code = curl_multi_add_handle(t.multi, easy);
    if (code != CURLM_OK) {
        request->Fail(curl_multi_strerror(code));
        return false;
    }
    t.running.emplace(easy, request);
    return true;
}

void WebRequests::Next(const std::string& host) {
    Transfers& t = transfers();
    auto it = t.waiting.find(host);
    while (it != t.waiting.end() && !it->second.empty()) {
        std::shared_ptr<WebRequest> request = std::move(it->second.front());
        it->second.pop_front();
        --t.waitingCount;
        if (Launch(request)) return;
    }
    if (it != t.waiting.end()) t.waiting.erase(it);
    t.busyHosts.erase(host);
}

void WebRequests::Start(const std::shared_ptr<WebRequest>& request) {
    Transfers& t = transfers();
    if (request->method_ == "POST") request->hostKey_ = HostKey(request->url_);
    request->sentAt_ = SteadyClock::now();
    const std::string& host = request->hostKey_;
    if (!host.empty() && t.busyHosts.count(host)) {
        t.waiting[host].push_back(request);
        ++t.waitingCount;
        return;
    }
    if (host.empty()) {
        Launch(request);
        return;
    }
    t.busyHosts.insert(host);
    if (!Launch(request)) Next(host);
}

void WebRequests::Abort(WebRequest& request) {
    Transfers& t = transfers();
    auto* easy = static_cast<CURL*>(request.easy_);
    if (auto it = t.running.find(easy); it != t.running.end()) {
        std::shared_ptr<WebRequest> keep = std::move(it->second);
        t.running.erase(it);
        curl_multi_remove_handle(t.multi, easy);
        if (!request.hostKey_.empty()) Next(request.hostKey_);
        return;
    }
    if (auto it = t.waiting.find(request.hostKey_); it != t.waiting.end()) {
        auto& queue = it->second;
        const size_t before = queue.size();
        std::erase_if(queue, [&](const auto& r) { return r.get() == &request; });
        t.waitingCount -= before - queue.size();
    }
}

void WebRequests::ExpireWaiting() {
    Transfers& t = transfers();
    const auto now = SteadyClock::now();
    for (auto& [host, queue] : t.waiting) {
        const size_t before = queue.size();
        std::erase_if(queue, [&](const std::shared_ptr<WebRequest>& r) {
            if (r->timeout_ <= 0 || now - r->sentAt_ < std::chrono::seconds(r->timeout_))
                return false;
            r->Fail("Request timed out while waiting for its host");
            return true;
        });
        t.waitingCount -= before - queue.size();
    }
}

void WebRequests::Poll() {
    Transfers& t = transfers();
    if (t.waitingCount > 0) ExpireWaiting();
    if (t.running.empty()) return;
    // A second pass starts the requests that were waiting for a host freed by the first.
    for (int pass = 0; pass < 2 && !t.running.empty(); ++pass) {
        int active = 0;
        CURLMcode code = curl_multi_perform(t.multi, &active);
        if (code != CURLM_OK) Log::Error(std::string("web requests: ") + curl_multi_strerror(code));
        bool freed = false;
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
            if (!request->hostKey_.empty()) {
                Next(request->hostKey_);
                freed = true;
            }
        }
        if (!freed) break;
    }
}

size_t WebRequests::Drain(std::chrono::milliseconds budget) {
    Transfers& t = transfers();
    const auto deadline = SteadyClock::now() + budget;
    Poll();
    while (InFlight() > 0) {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        if (left.count() <= 0) break;
        // Sleeps in the socket wait until something happens or a short slice passes.
        int slice = static_cast<int>(std::min<long long>(left.count(), 50));
        curl_multi_poll(t.multi, nullptr, 0, slice, nullptr);
        Poll();
    }
    return InFlight();
}

size_t WebRequests::InFlight() {
    const Transfers& t = transfers();
    return t.running.size() + t.waitingCount;
}

}  // namespace platform
