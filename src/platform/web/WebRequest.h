#pragma once
// One HTTP transfer run by the engine: a GET, or a POST of a raw byte body. The caller
// starts it, then polls `isDone()` on later frames; the transfer itself advances only in
// `WebRequests::Poll()`, once per frame on the main thread, so a request never completes
// between two lines of game code.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class WebRequests;

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    enum class Result { InProgress, Success, ConnectionError, ProtocolError };

    static std::shared_ptr<WebRequest> Get(std::string url);
    // The body is sent as it is, as "application/octet-stream".
    static std::shared_ptr<WebRequest> Post(std::string url, std::vector<uint8_t> body);

    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest();

    // Seconds the whole transfer may take (wall clock); 0 means no limit. Set before sending.
    void set_timeout(int seconds) { timeout_ = seconds < 0 ? 0 : seconds; }
    int timeout() const { return timeout_; }

    // Starts the transfer. It runs to its end even when the caller drops its handle, so a
    // fire-and-forget post is not cut short. A second call does nothing.
    void SendWebRequest();
    // Ends the transfer if it still runs; the request then reads as done with an error.
    void Dispose();

    bool isDone() const { return result_ != Result::InProgress; }
    Result result() const { return result_; }
    bool isNetworkError() const { return result_ == Result::ConnectionError; }
    // The server answered with a status of 400 or more.
    bool isHttpError() const { return result_ == Result::ProtocolError; }
    // Empty on success; the transport's text, or the status line of an HTTP error.
    const std::string& error() const { return error_; }
    long responseCode() const { return responseCode_; }
    const std::vector<uint8_t>& bytes() const { return response_; }
    std::string text() const { return std::string(response_.begin(), response_.end()); }

    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }

private:
    friend class WebRequests;
    WebRequest(std::string method, std::string url, std::vector<uint8_t> body);

    // Called by WebRequests when the transfer ends.
    void Finish(int curlCode, const char* curlError);
    void Fail(std::string error);
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);

    std::string method_;
    std::string url_;
    std::vector<uint8_t> body_;
    int timeout_ = 0;
    bool started_ = false;
    Result result_ = Result::InProgress;
    std::string error_;
    long responseCode_ = 0;
    std::vector<uint8_t> response_;
    std::string statusLine_;
    std::string hostKey_;  // posts to one host run one after another
    std::chrono::steady_clock::time_point sentAt_;
    void* easy_ = nullptr;     // CURL*
    void* headers_ = nullptr;  // curl_slist*
    std::unique_ptr<char[]> errorBuffer_;
};

}  // namespace platform
