#include "platform/web/WebRequest.h"

#include <curl/curl.h>

#include "platform/web/WebRequests.h"

namespace platform {

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest("GET", std::move(url), {}));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::vector<uint8_t> body) {
    return std::shared_ptr<WebRequest>(new WebRequest("POST", std::move(url), std::move(body)));
}

WebRequest::WebRequest(std::string method, std::string url, std::vector<uint8_t> body)
    : method_(std::move(method)), url_(std::move(url)), body_(std::move(body)) {}

WebRequest::~WebRequest() {
    // WebRequests holds a running request alive, so only finished or never-started ones
    // arrive here; their handles are already out of the multi handle.
    if (easy_) curl_easy_cleanup(static_cast<CURL*>(easy_));
    if (headers_) curl_slist_free_all(static_cast<curl_slist*>(headers_));
}

void WebRequest::SendWebRequest() {
    if (started_) return;
    started_ = true;
    CURL* easy = curl_easy_init();
    if (!easy) {
        Fail("Cannot create the transfer");
        return;
    }
    easy_ = easy;
    errorBuffer_ = std::make_unique<char[]>(CURL_ERROR_SIZE);
    errorBuffer_[0] = '\0';
    curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer_.get());
    // Signals stay allowed: host names resolve on libcurl's own thread (no alarm), and
    // libcurl then keeps a peer that hangs up from raising SIGPIPE in the game.
    // Addresses may come from outside (head pictures): only web schemes, also on redirects.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 8L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(timeout_));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebRequest::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    if (method_ == "POST") {
        curl_slist* headers = nullptr;
        headers = curl_slist_append(headers, "Content-Type: application/octet-stream");
        // No "Expect: 100-continue" round trip before larger bodies.
        headers = curl_slist_append(headers, "Expect:");
        headers_ = headers;
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS,
                         body_.empty() ? "" : reinterpret_cast<const char*>(body_.data()));
    }
    WebRequests::Start(shared_from_this());
}

void WebRequest::Dispose() {
    if (started_ && !isDone()) {
        WebRequests::Abort(*this);
        Fail("Request aborted");
    }
}

void WebRequest::Finish(int curlCode, const char* curlError) {
    if (isDone()) return;
    if (curlCode != CURLE_OK) {
        std::string text = curlError && *curlError
                               ? curlError
                               : curl_easy_strerror(static_cast<CURLcode>(curlCode));
        Fail(std::move(text));
        return;
    }
    long code = 0;
    curl_easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_RESPONSE_CODE, &code);
    responseCode_ = code;
    if (code >= 400) {
        result_ = Result::ProtocolError;
        error_ = statusLine_.empty() ? "HTTP " + std::to_string(code) : statusLine_;
        return;
    }
    result_ = Result::Success;
}

void WebRequest::Fail(std::string error) {
    result_ = Result::ConnectionError;
    error_ = std::move(error);
}

size_t WebRequest::OnBody(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<WebRequest*>(self);
    request->response_.insert(request->response_.end(), data, data + size * count);
    return size * count;
}

size_t WebRequest::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<WebRequest*>(self);
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        // A new response (after a redirect or an interim answer) restarts the body too.
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.remove_suffix(1);
        request->statusLine_ = std::string(line);
        request->response_.clear();
    }
    return size * count;
}

}  // namespace platform
