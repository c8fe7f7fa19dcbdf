#include "framework/common/WebChannel.h"

#include "platform/web/WebRequest.h"

namespace LumBasic::Common {

void WebChannel::SendStruct::Dispose() {
    if (request) request->Dispose();
    request.reset();
    callback = nullptr;
}

void WebChannel::Send(const std::string& url, std::vector<uint8_t> data, Callback callback) {
    auto request = platform::WebRequest::Post(url, std::move(data));
    request->set_max_bytes(MaxAnswerBytes);
    // The body goes only to the host it was addressed to.
    request->set_redirects(platform::WebRequest::Redirects::SameHost);
    if (!callback) {
        // Untracked: the engine runs it to its end; nobody reads the outcome.
        request->set_timeout(UntrackedTimeout);
        request->SendWebRequest();
        return;
    }
    request->set_timeout(TrackedTimeout);
    request->SendWebRequest();
    ssPool.push_back(SendStruct{std::move(request), std::move(callback)});
}

void WebChannel::OnUpdate() {
    // Entries leave the list before their callback runs, so a callback may send again.
    for (size_t i = 0; i < ssPool.size();) {
        if (!ssPool[i].request->isDone()) {
            ++i;
            continue;
        }
        SendStruct entry = std::move(ssPool[i]);
        ssPool.erase(ssPool.begin() + static_cast<std::ptrdiff_t>(i));
        const platform::WebRequest& request = *entry.request;
        if (request.isHttpError() || request.isNetworkError())
            entry.callback(request.error(), std::nullopt);
        else
            entry.callback(std::nullopt, request.bytes());
        entry.Dispose();
    }
}

void WebChannel::Clear() {
    auto pool = std::move(ssPool);
    ssPool.clear();
    for (SendStruct& entry : pool)
        entry.Dispose();
}

}  // namespace LumBasic::Common
