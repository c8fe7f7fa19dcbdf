#pragma once
// One HTTP transfer run by the engine: a GET, or a POST of a raw byte body. The caller
// starts it, then polls `isDone()` on later frames. The transfer runs on the web thread;
// what it brought is handed over only in `WebRequests::Poll()`, once per frame on the
// main thread, so a request never completes between two lines of game code.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class WebRequests;
class WebThread;

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    enum class Result { InProgress, Success, ConnectionError, ProtocolError };
    // Which redirects are followed. Method and body are kept on every redirect.
    enum class Redirects { Any, SameHost };

    // Answers larger than this are cut off unless the request says otherwise.
    static constexpr size_t kDefaultMaxBytes = 4u << 20;
    static constexpr int kMaxRedirects = 8;

    static std::shared_ptr<WebRequest> Get(std::string url);
    // The body is sent as it is; the only headers are the ones HTTP needs (Host and
    // Content-Length).
    static std::shared_ptr<WebRequest> Post(std::string url, std::vector<uint8_t> body);

    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest();

    // Seconds the transfer may take from the moment it leaves for its host (wall clock);
    // 0 means no limit. Set before sending.
    void set_timeout(int seconds) { timeout_ = seconds < 0 ? 0 : seconds; }
    int timeout() const { return timeout_; }
    // The largest answer body taken: the transfer stops as soon as the body (announced or
    // streamed) grows past it, and the request fails. Set before sending.
    void set_max_bytes(size_t bytes) { maxBytes_ = bytes; }
    size_t max_bytes() const { return maxBytes_; }
    void set_redirects(Redirects policy) { redirects_ = policy; }

    // Starts the transfer. It runs to its end even when the caller drops its handle, so a
    // fire-and-forget post is not cut short. A second call does nothing.
    void SendWebRequest();
    // Ends the transfer if it still runs; the request then reads as done with an error.
    void Dispose();

    bool isDone() const { return shown_.result != Result::InProgress; }
    Result result() const { return shown_.result; }
    bool isNetworkError() const { return shown_.result == Result::ConnectionError; }
    // The server's last answer was no success: a status of 400 or more, or a redirect that
    // was not followed.
    bool isHttpError() const { return shown_.result == Result::ProtocolError; }
    // The answer grew past max_bytes(); the transfer was stopped there (a network error).
    bool isTooLarge() const { return shown_.tooLarge; }
    // Empty on success; the transport's text, or the status line of an HTTP error.
    const std::string& error() const { return shown_.error; }
    long responseCode() const { return shown_.responseCode; }
    const std::vector<uint8_t>& bytes() const { return response_; }
    std::string text() const { return std::string(response_.begin(), response_.end()); }

    // The address asked for, and the one the answer came from after redirects.
    const std::string& url() const { return url_; }
    const std::string& finalUrl() const { return shown_.finalUrl; }
    const std::string& method() const { return method_; }

private:
    friend class WebRequests;
    friend class WebThread;
    WebRequest(std::string method, std::string url, std::vector<uint8_t> body);

    // What a transfer ended with: found by the web thread (outcome_), shown to the caller
    // (shown_) once Publish hands it over on the main thread.
    struct Outcome {
        Result result = Result::InProgress;
        std::string error;
        long responseCode = 0;
        std::string finalUrl;
        bool tooLarge = false;
    };

    // Main thread: makes the libcurl transfer (loading libcurl first); false with `error`
    // set when there is none.
    bool Prepare(std::string& error);
    // Web thread: the transfer ended with this curl code. Returns the address to go on
    // with when the answer is a redirect to follow, else empty (the outcome is set).
    std::string Conclude(int curlCode);
    // Web thread: sets the transfer up for its next address (after a redirect).
    void Restart(const std::string& url);
    // Main thread: the outcome becomes visible.
    void Publish();
    void Fail(std::string error);
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);

    std::string method_;
    std::string url_;
    std::vector<uint8_t> body_;
    int timeout_ = 0;
    size_t maxBytes_ = kDefaultMaxBytes;
    Redirects redirects_ = Redirects::Any;
    bool started_ = false;
    Outcome shown_;
    std::vector<uint8_t> response_;

    // Owned by the web thread while the transfer runs.
    Outcome outcome_;
    std::vector<uint8_t> incoming_;
    std::string statusLine_;
    bool overLimit_ = false;
    int redirectsTaken_ = 0;
    uint64_t number_ = 0;                           // the run's how-manieth request started
    std::string hostKey_;                           // the host whose connections it counts against
    std::chrono::steady_clock::time_point leftAt_;  // when it left for its host
    void* easy_ = nullptr;                          // CURL*
    void* headers_ = nullptr;                       // curl_slist*
    std::unique_ptr<char[]> errorBuffer_;
};

}  // namespace platform
