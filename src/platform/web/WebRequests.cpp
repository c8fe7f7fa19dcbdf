#include "platform/web/WebRequests.h"

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/web/CurlLibrary.h"
#include "platform/web/WebRequest.h"

namespace platform {

namespace {

using SteadyClock = std::chrono::steady_clock;
using RequestPtr = std::shared_ptr<WebRequest>;

}  // namespace

// The web thread and what passes between it and the main thread. The main thread hands
// requests in (started, aborted) and takes ended ones out, each under the lock; the curl
// handles and the per-host bookkeeping belong to the web thread alone.
class WebThread {
public:
    WebThread() {
        multi_ = Curl().multi_init();
        thread_ = std::thread([this] { Run(); });
    }
    ~WebThread() {
        {
            std::lock_guard lock(lock_);
            stopping_ = true;
        }
        Curl().multi_wakeup(multi_);
        thread_.join();
        gone_ = true;
        for (auto& [easy, request] : running_)
            Curl().multi_remove_handle(multi_, easy);
        running_.clear();
        waiting_.clear();
        Curl().multi_cleanup(multi_);
    }

    static bool Gone() { return gone_; }

    // Main thread.
    void Submit(RequestPtr request) {
        {
            std::lock_guard lock(lock_);
            submitted_.push_back(std::move(request));
        }
        Curl().multi_wakeup(multi_);
    }
    void Cancel(RequestPtr request) {
        {
            std::lock_guard lock(lock_);
            cancelled_.push_back(std::move(request));
        }
        Curl().multi_wakeup(multi_);
    }
    void Collect(std::vector<RequestPtr>& out) {
        std::lock_guard lock(lock_);
        for (RequestPtr& request : finished_)
            out.push_back(std::move(request));
        finished_.clear();
    }
    void WaitForEnded(std::chrono::milliseconds limit) {
        std::unique_lock lock(lock_);
        ended_.wait_for(lock, limit, [this] { return !finished_.empty(); });
    }

private:
    void Run();
    void Enqueue(RequestPtr request);
    void Remove(const RequestPtr& request);
    void LaunchWaiting();
    // Hands the request to libcurl with what is left of its time-out; false (outcome set)
    // when that is nothing or libcurl refuses.
    bool Launch(const RequestPtr& request);
    void ReadEnded(std::vector<RequestPtr>& ended);

    CURLM* multi_ = nullptr;
    std::thread thread_;
    static inline std::atomic<bool> gone_{false};

    std::mutex lock_;
    std::condition_variable ended_;
    bool stopping_ = false;
    std::vector<RequestPtr> submitted_;
    std::vector<RequestPtr> cancelled_;
    std::vector<RequestPtr> finished_;

    // Web thread only.
    std::unordered_map<CURL*, RequestPtr> running_;
    std::unordered_map<std::string, int> perHost_;
    std::unordered_map<std::string, std::deque<RequestPtr>> waiting_;
};

namespace {

// The web thread starts with the first transfer that goes out (libcurl is loaded by then):
// a run that sends nothing starts none. It stops at exit, when this goes. Main thread only.
std::unique_ptr<WebThread>& webSlot() {
    static std::unique_ptr<WebThread> thread;
    return thread;
}
WebThread& web() {
    if (!webSlot()) webSlot() = std::make_unique<WebThread>();
    return *webSlot();
}

// Started and not yet seen done by a poll (replayed ones aside). Main thread only.
size_t inFlight = 0;
// Requests that could not go out (no libcurl, no transfer): they end at the next poll, as a
// transfer that failed at once would. Main thread only.
std::vector<RequestPtr>& Refused() {
    static std::vector<RequestPtr> refused;
    return refused;
}

// Web transfers are collected first in every frame, so that what ended is seen as done
// by the frame's updates.
[[maybe_unused]] const bool installed = Engine::AddInstaller(
    [](Engine& engine) { engine.AddHook(FramePhase::Input, &WebRequests::Poll, -1000); });

}  // namespace

void WebThread::Run() {
    // Signals go to the main thread; a write to a closed socket then fails with EPIPE here.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    std::vector<RequestPtr> incoming;
    std::vector<RequestPtr> cancels;
    std::vector<RequestPtr> ended;
    for (;;) {
        {
            std::lock_guard lock(lock_);
            if (stopping_) return;
            incoming.swap(submitted_);
            cancels.swap(cancelled_);
        }
        for (RequestPtr& request : incoming)
            Enqueue(std::move(request));
        incoming.clear();
        for (const RequestPtr& request : cancels)
            Remove(request);
        cancels.clear();
        LaunchWaiting();
        int active = 0;
        Curl().multi_perform(multi_, &active);
        ReadEnded(ended);
        LaunchWaiting();
        if (!ended.empty()) {
            {
                std::lock_guard lock(lock_);
                for (RequestPtr& request : ended)
                    finished_.push_back(std::move(request));
            }
            ended.clear();
            ended_.notify_all();
        }
        // Sleeps in the socket wait until a transfer has work, a request comes in, or
        // libcurl's own timers are due.
        Curl().multi_poll(multi_, nullptr, 0, running_.empty() ? 1000 : 100, nullptr);
    }
}

void WebThread::Enqueue(RequestPtr request) {
    request->hostKey_ = WebRequests::HostOf(request->url_);
    waiting_[request->hostKey_].push_back(std::move(request));
}

void WebThread::Remove(const RequestPtr& request) {
    auto* easy = static_cast<CURL*>(request->easy_);
    if (auto it = running_.find(easy); it != running_.end()) {
        Curl().multi_remove_handle(multi_, easy);
        --perHost_[request->hostKey_];
        running_.erase(it);
        return;
    }
    if (auto it = waiting_.find(request->hostKey_); it != waiting_.end())
        std::erase(it->second, request);
}

void WebThread::LaunchWaiting() {
    std::vector<RequestPtr> failed;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        auto& queue = it->second;
        int& busy = perHost_[it->first];
        while (!queue.empty() && busy < WebRequests::kMaxPerHost) {
            RequestPtr request = std::move(queue.front());
            queue.pop_front();
            request->leftAt_ = SteadyClock::now();
            if (Launch(request)) {
                ++busy;
            } else {
                failed.push_back(std::move(request));
            }
        }
        it = queue.empty() ? waiting_.erase(it) : std::next(it);
    }
    if (failed.empty()) return;
    std::lock_guard lock(lock_);
    for (RequestPtr& request : failed)
        finished_.push_back(std::move(request));
    ended_.notify_all();
}

bool WebThread::Launch(const RequestPtr& request) {
    auto* easy = static_cast<CURL*>(request->easy_);
    if (request->timeout_ > 0) {
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
            SteadyClock::now() - request->leftAt_);
        const long left = request->timeout_ * 1000L - static_cast<long>(spent.count());
        if (left <= 0) {
            request->outcome_.result = WebRequest::Result::ConnectionError;
            request->outcome_.error =
                "Request timed out after " + std::to_string(request->timeout_) + " seconds";
            return false;
        }
        Curl().easy_setopt(easy, CURLOPT_TIMEOUT_MS, left);
    }
    if (const CURLMcode code = Curl().multi_add_handle(multi_, easy); code != CURLM_OK) {
        request->outcome_.result = WebRequest::Result::ConnectionError;
        request->outcome_.error = Curl().multi_strerror(code);
        return false;
    }
    running_.emplace(easy, request);
    return true;
}

void WebThread::ReadEnded(std::vector<RequestPtr>& ended) {
    int queued = 0;
    while (CURLMsg* msg = Curl().multi_info_read(multi_, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        const CURLcode result = msg->data.result;
        Curl().multi_remove_handle(multi_, easy);
        auto it = running_.find(easy);
        if (it == running_.end()) continue;
        RequestPtr request = it->second;
        running_.erase(it);
        const std::string next = request->Conclude(result);
        if (!next.empty()) {
            // A redirect: the same transfer goes on to the new address, within what is
            // left of its time-out.
            request->Restart(next);
            if (Launch(request)) continue;
        }
        --perHost_[request->hostKey_];
        ended.push_back(std::move(request));
    }
}

std::string WebRequests::HostOf(const std::string& url) {
    std::string error;
    if (!CurlLibrary::Load(error)) return {};
    CURLU* parsed = Curl().url();
    std::string host;
    char* text = nullptr;
    if (Curl().url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        Curl().url_get(parsed, CURLUPART_HOST, &text, 0) == CURLUE_OK && text) {
        host = text;
        std::transform(host.begin(), host.end(), host.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
    Curl().free(text);
    Curl().url_cleanup(parsed);
    return host;
}

namespace {
// Requests are numbered as they start. A replay answers each from its file, at the frame
// the recorded run saw the answer, and sends nothing.
uint64_t startedRequests = 0;
std::map<uint64_t, RequestPtr>& ReplayWaiting() {
    static std::map<uint64_t, RequestPtr> waiting;
    return waiting;
}
WebRequests::ReplayHook& Hook() {
    static WebRequests::ReplayHook hook;
    return hook;
}
}  // namespace

void WebRequests::SetReplayHook(ReplayHook hook) {
    Hook() = std::move(hook);
}

void WebRequests::Start(const std::shared_ptr<WebRequest>& request) {
    request->number_ = startedRequests++;
    if (Hook().frameAnswers) {
        ReplayWaiting()[request->number_] = request;
        return;
    }
    ++inFlight;
    std::string error;
    if (!request->Prepare(error)) {
        request->outcome_.result = WebRequest::Result::ConnectionError;
        request->outcome_.error = std::move(error);
        Refused().push_back(request);
        return;
    }
    web().Submit(request);
}

void WebRequests::Abort(WebRequest& request) {
    if (Hook().frameAnswers) {
        ReplayWaiting().erase(request.number_);
        return;
    }
    --inFlight;
    if (std::erase(Refused(), request.shared_from_this()) > 0 || WebThread::Gone()) return;
    web().Cancel(request.shared_from_this());
}

void WebRequests::Poll() {
    const ReplayHook& hook = Hook();
    if (hook.frameAnswers) {
        for (WebAnswer& answer : hook.frameAnswers()) {
            auto it = ReplayWaiting().find(answer.request);
            if (it == ReplayWaiting().end()) continue;  // the replay went its own way
            WebRequest& r = *it->second;
            r.outcome_ = {answer.result, std::move(answer.error), answer.status,
                          std::move(answer.url), answer.tooLarge};
            r.incoming_ = std::move(answer.body);
            r.Publish();
            ReplayWaiting().erase(it);
        }
        return;
    }
    std::vector<RequestPtr> ended;
    ended.swap(Refused());
    if (webSlot()) webSlot()->Collect(ended);
    for (const RequestPtr& request : ended) {
        // An aborted request is done already and no longer counted.
        if (request->isDone()) continue;
        request->Publish();
        --inFlight;
        if (hook.answered)
            hook.answered({request->number_, request->result(), request->error(),
                           request->responseCode(), request->finalUrl(), request->isTooLarge(),
                           request->bytes()});
    }
}

size_t WebRequests::Drain(std::chrono::milliseconds budget) {
    const auto deadline = SteadyClock::now() + budget;
    Poll();
    // What is still in flight after a poll went to the web thread.
    while (InFlight() > 0 && webSlot()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        if (left.count() <= 0) break;
        webSlot()->WaitForEnded(std::min(left, std::chrono::milliseconds(50)));
        Poll();
    }
    return InFlight();
}

size_t WebRequests::InFlight() {
    return inFlight;
}

}  // namespace platform
