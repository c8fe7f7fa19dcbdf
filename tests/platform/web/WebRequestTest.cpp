#include "platform/web/WebRequest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/web/WebRequests.h"
#include "support/LoopbackHttpServer.h"

using platform::WebRequest;
using platform::WebRequests;
using testsupport::LoopbackHttpServer;
using testsupport::PollWebUntil;

namespace {

// A server whose "/hold" answers only once the test releases it (or the server stops).
class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        http.server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello world", "text/plain");
        });
        http.server.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            contentType = req.get_header_value("Content-Type");
            res.set_content(req.body, "application/octet-stream");
        });
        http.server.Post("/count", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex);
                order += req.body;
            }
            ++posts;
            res.set_content("ok", "text/plain");
        });
        http.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nothing here", "text/plain");
        });
        auto hold = [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex);
            released.wait(lock, [this] { return release; });
            res.set_content("late", "text/plain");
        };
        http.server.Get("/hold", hold);
        http.server.Post("/hold", hold);
        http.Start();
    }
    void TearDown() override {
        Release();
        http.Stop();
        // Nothing of one test may linger into the next.
        WebRequests::Drain(std::chrono::seconds(2));
    }
    void Release() {
        std::lock_guard lock(mutex);
        release = true;
        released.notify_all();
    }

    LoopbackHttpServer http;
    std::string contentType;
    std::atomic<int> posts{0};
    std::string order;  // bodies of /count in order of arrival
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
};

TEST_F(WebRequestTest, GetDeliversBodyAndStatus) {
    auto request = WebRequest::Get(http.Url("/hello"));
    request->SendWebRequest();
    EXPECT_FALSE(request->isDone()) << "a request completes only in the frame poll";
    ASSERT_TRUE(PollWebUntil([&] { return request->isDone(); }));
    EXPECT_EQ(request->result(), WebRequest::Result::Success);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "hello world");
    EXPECT_TRUE(request->error().empty());
}

TEST_F(WebRequestTest, PostSendsRawBytesUnchanged) {
    std::vector<uint8_t> body;
    for (int i = 0; i < 3000; ++i)
        body.push_back(static_cast<uint8_t>(i * 7));
    auto request = WebRequest::Post(http.Url("/echo"), body);
    request->SendWebRequest();
    ASSERT_TRUE(PollWebUntil([&] { return request->isDone(); }));
    EXPECT_EQ(request->result(), WebRequest::Result::Success);
    EXPECT_EQ(request->bytes(), body);
    EXPECT_EQ(contentType, "application/octet-stream");
}

TEST_F(WebRequestTest, EmptyPostBody) {
    auto request = WebRequest::Post(http.Url("/echo"), {});
    request->SendWebRequest();
    ASSERT_TRUE(PollWebUntil([&] { return request->isDone(); }));
    EXPECT_EQ(request->result(), WebRequest::Result::Success);
    EXPECT_TRUE(request->bytes().empty());
}

TEST_F(WebRequestTest, HttpErrorKeepsStatusLineAndBody) {
    auto request = WebRequest::Get(http.Url("/missing"));
    request->SendWebRequest();
    ASSERT_TRUE(PollWebUntil([&] { return request->isDone(); }));
    EXPECT_TRUE(request->isHttpError());
    EXPECT_FALSE(request->isNetworkError());
    EXPECT_EQ(request->responseCode(), 404);
    EXPECT_EQ(request->error(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(request->text(), "nothing here");
}

TEST_F(WebRequestTest, RefusedConnectionIsNetworkError) {
    const std::string url = http.Url("/hello");
    http.Stop();
    auto request = WebRequest::Get(url);
    request->SendWebRequest();
    ASSERT_TRUE(PollWebUntil([&] { return request->isDone(); }));
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_FALSE(request->error().empty());
}

TEST_F(WebRequestTest, OnlyWebSchemesAreFetched) {
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"}) {
        auto request = WebRequest::Get(url);
        request->SendWebRequest();
        ASSERT_TRUE(PollWebUntil([&] { return request->isDone(); })) << url;
        EXPECT_TRUE(request->isNetworkError()) << url;
        EXPECT_TRUE(request->bytes().empty()) << url;
    }
}

TEST_F(WebRequestTest, TimeoutEndsAHangingTransfer) {
    auto request = WebRequest::Get(http.Url("/hold"));
    request->set_timeout(1);
    request->SendWebRequest();
    ASSERT_TRUE(PollWebUntil([&] { return request->isDone(); }));
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
}

TEST_F(WebRequestTest, DisposeEndsARunningTransfer) {
    auto request = WebRequest::Get(http.Url("/hold"));
    request->SendWebRequest();
    WebRequests::Poll();
    EXPECT_EQ(WebRequests::InFlight(), 1u);
    request->Dispose();
    EXPECT_TRUE(request->isDone());
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_EQ(WebRequests::InFlight(), 0u);
}

TEST_F(WebRequestTest, DroppedHandleStillCompletes) {
    {
        auto request = WebRequest::Post(http.Url("/count"), {1, 2, 3});
        request->SendWebRequest();
    }
    ASSERT_TRUE(PollWebUntil([&] { return WebRequests::InFlight() == 0; }));
    EXPECT_EQ(posts.load(), 1);
}

TEST_F(WebRequestTest, DrainWaitsForPostsInFlight) {
    for (int i = 0; i < 5; ++i)
        WebRequest::Post(http.Url("/count"), {9})->SendWebRequest();
    EXPECT_EQ(WebRequests::Drain(std::chrono::seconds(2)), 0u);
    EXPECT_EQ(posts.load(), 5);
}

TEST_F(WebRequestTest, PostsToOneHostArriveInTheOrderSent) {
    std::string sent;
    for (char c = 'a'; c <= 't'; ++c) {
        sent += c;
        WebRequest::Post(http.Url("/count"), {static_cast<uint8_t>(c)})->SendWebRequest();
    }
    EXPECT_EQ(WebRequests::Drain(std::chrono::seconds(2)), 0u);
    std::lock_guard lock(mutex);
    EXPECT_EQ(order, sent);
}

TEST_F(WebRequestTest, PostWaitingForABusyHostCountsAgainstTheTimeout) {
    auto hanging = WebRequest::Post(http.Url("/hold"), {1});
    hanging->SendWebRequest();
    auto behind = WebRequest::Post(http.Url("/count"), {2});
    behind->set_timeout(1);
    behind->SendWebRequest();
    ASSERT_TRUE(PollWebUntil([&] { return behind->isDone(); }));
    EXPECT_TRUE(behind->isNetworkError());
    EXPECT_FALSE(hanging->isDone());
    EXPECT_EQ(WebRequests::InFlight(), 1u);
    EXPECT_EQ(posts.load(), 0);
}

TEST_F(WebRequestTest, DisposingThePostAheadLetsTheNextOneGo) {
    auto hanging = WebRequest::Post(http.Url("/hold"), {1});
    hanging->SendWebRequest();
    auto behind = WebRequest::Post(http.Url("/count"), {2});
    behind->SendWebRequest();
    for (int i = 0; i < 5; ++i)
        WebRequests::Poll();
    EXPECT_FALSE(behind->isDone());
    hanging->Dispose();
    ASSERT_TRUE(PollWebUntil([&] { return behind->isDone(); }));
    EXPECT_EQ(behind->text(), "ok");
}

TEST_F(WebRequestTest, DownloadsDoNotWaitForEachOther) {
    auto hanging = WebRequest::Get(http.Url("/hold"));
    hanging->SendWebRequest();
    auto next = WebRequest::Get(http.Url("/hello"));
    next->SendWebRequest();
    ASSERT_TRUE(PollWebUntil([&] { return next->isDone(); }));
    EXPECT_EQ(next->text(), "hello world");
    EXPECT_FALSE(hanging->isDone());
}

TEST_F(WebRequestTest, DrainGivesUpAfterItsBudget) {
    WebRequest::Get(http.Url("/hold"))->SendWebRequest();
    EXPECT_EQ(WebRequests::Drain(std::chrono::milliseconds(100)), 1u);
    Release();
    EXPECT_EQ(WebRequests::Drain(std::chrono::seconds(2)), 0u);
}

}  // namespace
