#include "platform/web/WebRequest.h"

#include "platform/web/CurlLibrary.h"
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
    if (easy_) Curl().easy_cleanup(static_cast<CURL*>(easy_));
    if (headers_) Curl().slist_free_all(static_cast<curl_slist*>(headers_));
}

void WebRequest::SendWebRequest() {
    if (started_) return;
    started_ = true;
    WebRequests::Start(shared_from_this());
}

bool WebRequest::Prepare(std::string& error) {
    if (!CurlLibrary::Load(error)) return false;
    CURL* easy = Curl().easy_init();
    if (!easy) {
        error = "Cannot create the transfer";
        return false;
    }
    easy_ = easy;
    errorBuffer_ = std::make_unique<char[]>(CURL_ERROR_SIZE);
    errorBuffer_[0] = '\0';
    Curl().easy_setopt(easy, CURLOPT_URL, url_.c_str());
    Curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer_.get());
    // The transfer runs on the web thread, which blocks signals: libcurl must not touch
    // the process's signal handlers from there (host names resolve on its own thread).
    Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Addresses may come from outside (head pictures): only web schemes, also on redirects.
    Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed by WebRequests, which keeps the method and the body and can
    // refuse another host.
    Curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    Curl().easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes_));
    Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
    Curl().easy_setopt(easy, CURLOPT_WRITEDATA, this);
    Curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebRequest::OnHeader);
    Curl().easy_setopt(easy, CURLOPT_HEADERDATA, this);
    // Only what HTTP needs goes out: an empty value keeps libcurl from adding its own.
    curl_slist* headers = Curl().slist_append(nullptr, "Accept:");
    if (method_ == "POST") {
        headers = Curl().slist_append(headers, "Content-Type:");
        headers = Curl().slist_append(headers, "Expect:");
        Curl().easy_setopt(easy, CURLOPT_POST, 1L);
        Curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                           static_cast<curl_off_t>(body_.size()));
        Curl().easy_setopt(easy, CURLOPT_POSTFIELDS,
                           body_.empty() ? "" : reinterpret_cast<const char*>(body_.data()));
    }
    headers_ = headers;
    Curl().easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    return true;
}

void WebRequest::Dispose() {
    if (started_ && !isDone()) {
        WebRequests::Abort(*this);
        Fail("Request aborted");
    }
}

namespace {

bool IsRedirect(long code) {
    return code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
}

}  // namespace

std::string WebRequest::Conclude(int curlCode) {
    auto* easy = static_cast<CURL*>(easy_);
    char* effective = nullptr;
    Curl().easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective);
    outcome_.finalUrl = effective ? effective : url_;
    auto fail = [this](Result result, std::string error) {
        outcome_.result = result;
        outcome_.error = std::move(error);
        // A transfer that broke off leaves no half body behind; an error answer keeps its.
        if (result == Result::ConnectionError) incoming_ = {};
        return std::string();
    };
    if (overLimit_ || curlCode == CURLE_FILESIZE_EXCEEDED) {
        outcome_.tooLarge = true;
        return fail(Result::ConnectionError,
                    "Answer larger than " + std::to_string(maxBytes_) + " bytes: transfer stopped");
    }
    if (curlCode != CURLE_OK) {
        const char* text = errorBuffer_ && errorBuffer_[0]
                               ? errorBuffer_.get()
                               : Curl().easy_strerror(static_cast<CURLcode>(curlCode));
        return fail(Result::ConnectionError, text);
    }
    long code = 0;
    Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    outcome_.responseCode = code;
    const std::string status = statusLine_.empty() ? "HTTP " + std::to_string(code) : statusLine_;
    if (IsRedirect(code)) {
        char* location = nullptr;
        Curl().easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
        if (!location || !*location)
            return fail(Result::ProtocolError, status + " without a Location");
        if (redirectsTaken_ >= kMaxRedirects)
            return fail(Result::ProtocolError,
                        status + ": more than " + std::to_string(kMaxRedirects) + " redirects");
        if (redirects_ == Redirects::SameHost &&
            WebRequests::HostOf(location) != WebRequests::HostOf(url_)) {
            return fail(Result::ProtocolError,
                        status + ": redirect to another host refused: " + location);
        }
        return location;
    }
    if (code >= 300) return fail(Result::ProtocolError, status);
    outcome_.result = Result::Success;
    return {};
}

void WebRequest::Restart(const std::string& url) {
    ++redirectsTaken_;
    Curl().easy_setopt(static_cast<CURL*>(easy_), CURLOPT_URL, url.c_str());
    incoming_.clear();
    statusLine_.clear();
    overLimit_ = false;
    if (errorBuffer_) errorBuffer_[0] = '\0';
}

void WebRequest::Publish() {
    if (isDone()) return;
    shown_ = std::move(outcome_);
    response_ = std::move(incoming_);
}

void WebRequest::Fail(std::string error) {
    shown_.result = Result::ConnectionError;
    shown_.error = std::move(error);
}

size_t WebRequest::OnBody(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<WebRequest*>(self);
    const size_t n = size * count;
    if (request->incoming_.size() + n > request->maxBytes_) {
        // Returning less than was given stops the transfer at once.
        request->overLimit_ = true;
        return 0;
    }
    request->incoming_.insert(request->incoming_.end(), data, data + n);
    return n;
}

size_t WebRequest::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<WebRequest*>(self);
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        // A new response (after an interim answer) restarts the body too.
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.remove_suffix(1);
        request->statusLine_ = std::string(line);
        request->incoming_.clear();
    }
    return size * count;
}

}  // namespace platform
