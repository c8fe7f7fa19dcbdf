/*
 * Sends real HTTP requests to a server on the local machine and checks what each request reports
 * once it ends. SetUp registers the routes and starts the server; a test then sends requests and
 * keeps polling through PollWebUntil or Drain, because a request completes only while it is
 * polled. The handlers run on the server's threads and report back through atomic counters or data
 * under the mutex. Holding routes block until Release, which lets a test keep requests unanswered
 * for as long as it needs, and TearDown releases them before it stops the server.
 */
#include "platform/web/WebRequest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>

#include "platform/web/WebRequests.h"
#include "support/LoopbackHttpServer.h"
#include "support/SilentTcpServer.h"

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
        // Enough handler threads for every connection a host may get, and some.
        http.server.new_task_queue = [] { return new httplib::ThreadPool(40); };
        http.server.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            // Lets the redirect tests tell whether a request really got here.
            ++echoed;
            res.set_content(req.body, "application/octet-stream");
        });
        // Keeps the names from the latest request only, as each call clears the set first. The
        // tests read it after Drain has reported nothing left in flight.
        auto headers = [this](const httplib::Request& req, httplib::Response&) {
            std::lock_guard lock(mutex);
            headerNames.clear();
            for (const auto& [name, value] : req.headers) {
                // The server library's own notes about the connection, not headers.
                if (!name.starts_with("REMOTE_") && !name.starts_with("LOCAL_"))
                    headerNames.insert(name);
            }
        };
        http.server.Post("/headers", headers);
        http.server.Get("/headers", headers);
        // The digits in the path become the status of the answer: /redirect/303 sends a 303 to
        // /echo. The target has no host, so the client must resolve it against the address it
        // asked.
        http.server.Post(R"(/redirect/(\d+))",
                         [](const httplib::Request& req, httplib::Response& res) {
                             res.set_redirect("/echo", std::stoi(req.matches[1]));
                         });
        http.server.Post("/no-location", [](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_content("not the answer", "text/plain");
        });
        http.server.Post("/loop", [](const httplib::Request&, httplib::Response& res) {
            // Points back at itself, so only the client's own limit on redirects ends it.
            res.set_redirect("/loop", 307);
        });
        http.server.Post("/elsewhere", [this](const httplib::Request&, httplib::Response& res) {
            // Same server and port, but named localhost, which the client must treat as a
            // different host.
            res.set_redirect("http://localhost:" + std::to_string(http.port()) + "/echo", 307);
        });
        // Makes the handler for both kinds of oversized body. Announced, the length of 1 GiB is
        // known from the headers; otherwise the body comes in chunks, and only the bytes received
        // show that it is too large.
        auto endless = [this](bool announced) {
            return [this, announced](const httplib::Request&, httplib::Response& res) {
                // Sends 64 KiB per call. Returning false ends the stream, either because the
                // client has gone and the write failed or because 1 GiB was reached, so a client
                // that never hangs up cannot keep it running for ever.
                auto provide = [this](size_t, httplib::DataSink& sink) {
                    static const std::string chunk(64 << 10, 'x');
                    if (!sink.write(chunk.data(), chunk.size())) return false;
                    streamed += chunk.size();
                    return streamed < (size_t(1) << 30);
                };
                // The library calls this when it is finished with the response, whether the body
                // was sent in full or broken off.
                auto done = [this](bool) { streamEnded = true; };
                if (announced)
                    res.set_content_provider(
                        size_t(1) << 30, "text/plain",
                        [provide](size_t offset, size_t, httplib::DataSink& sink) {
                            // A provider with a known length is also told how much is left; that
                            // argument is dropped here.
                            return provide(offset, sink);
                        },
                        done);
                else
                    res.set_chunked_content_provider("text/plain", provide, done);
            };
        };
        http.server.Get("/endless", endless(false));
        http.server.Get("/announced-huge", endless(true));
        http.server.Post("/arrive-and-hold",
                         [this](const httplib::Request&, httplib::Response& res) {
                             // Counted before the wait, so a test can see that the request is at
                             // the server while it is still unanswered.
                             ++arrived;
                             std::unique_lock lock(mutex);
                             // The condition is checked before sleeping and after each wake-up, so
                             // a request that arrives after Release is answered at once.
                             released.wait(lock, [this] { return release; });
                             res.set_content("late", "text/plain");
                         });
        http.server.Post("/count", [this](const httplib::Request&, httplib::Response& res) {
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
        // Comes last, so that the routes and the thread pool are set up before a request can
        // arrive.
        http.Start();
    }
    void TearDown() override {
        // Must come before Stop: handlers still waiting for the release would keep their threads
        // from finishing, and the server could not shut down.
        Release();
        http.Stop();
        // Nothing of one test may linger into the next.
        WebRequests::Drain(std::chrono::seconds(2));
    }
    // The flag is set under the lock, so a handler cannot miss the wake-up between checking it and
    // going to sleep. It is never set back within a test: from here on the holding routes answer
    // immediately.
    void Release() {
        std::lock_guard lock(mutex);
        release = true;
        released.notify_all();
    }

    // Declared first and so destroyed last, after the counters and the mutex that its handlers
    // use. It must therefore be stopped in TearDown, before the members go.
    LoopbackHttpServer http;
    std::atomic<int> posts{0};
    std::atomic<int> echoed{0};
    std::atomic<int> arrived{0};
    std::atomic<size_t> streamed{0};
    std::atomic<bool> streamEnded{false};
    std::set<std::string> headerNames;
    // Guards headerNames and release; the counters are atomic and do without it.
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
};

TEST_F(WebRequestTest, GetDeliversBodyAndStatus) {
    auto request = WebRequest::Get(http.Url("/hello"));
    request->SendWebRequest();
    // No poll has run yet, so this holds even if the server has already answered.
    EXPECT_FALSE(request->isDone()) << "a request completes only in the frame poll";
    ASSERT_TRUE(PollWebUntil([&] { return request->isDone(); }));
    EXPECT_EQ(request->result(), WebRequest::Result::Success);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "hello world");
    EXPECT_TRUE(request->error().empty());
}

TEST_F(WebRequestTest, PostSendsRawBytesUnchanged) {
    std::vector<uint8_t> body;
    // Since 7 and 256 share no factor, all byte values occur, zeros and line breaks among them.
    // Treating the body as text would damage it.
    for (int i = 0; i < 3000; ++i)
        body.push_back(static_cast<uint8_t>(i * 7));
    auto request = WebRequest::Post(http.Url("/echo"), body);
    request->SendWebRequest();
    ASSERT_TRUE(PollWebUntil([&] { return request->isDone(); }));
    EXPECT_EQ(request->result(), WebRequest::Result::Success);
    EXPECT_EQ(request->bytes(), body);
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
    // The exchange itself worked, so a 404 is an HTTP error and not a network error. The error
    // text is the status line, and the body stays readable.
    EXPECT_TRUE(request->isHttpError());
    EXPECT_FALSE(request->isNetworkError());
    EXPECT_EQ(request->responseCode(), 404);
    EXPECT_EQ(request->error(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(request->text(), "nothing here");
}

TEST_F(WebRequestTest, RefusedConnectionIsNetworkError) {
    // The address is taken while the server still runs; after Stop nobody listens on that port.
    // TearDown calls Stop a second time.
    const std::string url = http.Url("/hello");
    http.Stop();
    auto request = WebRequest::Get(url);
    request->SendWebRequest();
    ASSERT_TRUE(PollWebUntil([&] { return request->isDone(); }));
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_FALSE(request->error().empty());
}

TEST_F(WebRequestTest, OnlyWebSchemesAreFetched) {
    // A refused scheme ends like any other request, through polling and with a network error. The
    // file address needs no server, so the empty body matters there: nothing may be read from
    // disk.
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
    // In seconds. Nothing calls Release before TearDown, so only the time-out can end this
    // request.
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
    // Unlike a normal end, this takes effect without another poll: the request is done, counts as
    // a network error and has left the list in flight.
    request->Dispose();
    EXPECT_TRUE(request->isDone());
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_EQ(WebRequests::InFlight(), 0u);
}

TEST_F(WebRequestTest, DroppedHandleStillCompletes) {
    {
        // The only handle goes at the end of the block, so the transfer must be kept alive
        // elsewhere. With no handle left to ask, the test watches the number in flight and the
        // server's count.
        auto request = WebRequest::Post(http.Url("/count"), {1, 2, 3});
        request->SendWebRequest();
    }
    ASSERT_TRUE(PollWebUntil([&] { return WebRequests::InFlight() == 0; }));
    EXPECT_EQ(posts.load(), 1);
}

TEST_F(WebRequestTest, DrainWaitsForPostsInFlight) {
    for (int i = 0; i < 5; ++i)
        WebRequest::Post(http.Url("/count"), {9})->SendWebRequest();
    // Drain polls until nothing is in flight or the time is up, and returns how many requests are
    // left.
    EXPECT_EQ(WebRequests::Drain(std::chrono::seconds(2)), 0u);
    EXPECT_EQ(posts.load(), 5);
}

TEST_F(WebRequestTest, PostsToOneHostRunSideBySide) {
    // None is answered before all have arrived: none waits for another's answer.
    std::vector<std::shared_ptr<WebRequest>> sent;
    // Sent one after another, the count would stop at 1, since the first is not answered before
    // Release.
    for (int i = 0; i < 5; ++i) {
        sent.push_back(WebRequest::Post(http.Url("/arrive-and-hold"), {static_cast<uint8_t>(i)}));
        sent.back()->SendWebRequest();
    }
    EXPECT_TRUE(PollWebUntil([&] { return arrived.load() == 5; }));
    for (auto& request : sent)
        EXPECT_FALSE(request->isDone());
    Release();
    EXPECT_EQ(WebRequests::Drain(std::chrono::seconds(2)), 0u);
    for (auto& request : sent)
        EXPECT_EQ(request->text(), "late");
}

TEST_F(WebRequestTest, TimeOutCountsFromTheRequestsOwnStart) {
    // Every connection the host gets is taken; the next post waits for one, longer than
    // its own time-out, and still gets its full time once it goes.
    for (int i = 0; i < WebRequests::kMaxPerHost; ++i)
        WebRequest::Post(http.Url("/arrive-and-hold"), {1})->SendWebRequest();
    auto behind = WebRequest::Post(http.Url("/count"), {2});
    behind->set_timeout(1);
    behind->SendWebRequest();
    // Waits until every connection is really taken; before that the time measured below would
    // prove nothing.
    EXPECT_TRUE(PollWebUntil([&] { return arrived.load() == WebRequests::kMaxPerHost; }));
    // 1300 ms is longer than the time-out of 1 s. Had the clock started at SendWebRequest, the
    // post would have failed by now.
    EXPECT_FALSE(PollWebUntil([&] { return behind->isDone(); }, std::chrono::milliseconds(1300)));
    // Still waiting on the client's side: the server has not seen it.
    EXPECT_EQ(posts.load(), 0);
    Release();
    ASSERT_TRUE(PollWebUntil([&] { return behind->isDone(); }));
    EXPECT_EQ(behind->result(), WebRequest::Result::Success) << behind->error();
    EXPECT_EQ(posts.load(), 1);
}

TEST_F(WebRequestTest, SilentHostTimesEachRequestOutOnItsOwn) {
    testsupport::SilentTcpServer silent;
    std::vector<std::shared_ptr<WebRequest>> sent;
    for (int i = 0; i < 5; ++i) {
        sent.push_back(WebRequest::Post(silent.Url("/x"), {static_cast<uint8_t>(i)}));
        sent.back()->set_timeout(1);
        sent.back()->SendWebRequest();
    }
    // One after another they would take five seconds.
    ASSERT_TRUE(
        PollWebUntil([&] { return WebRequests::InFlight() == 0; }, std::chrono::seconds(3)));
    // Each request had a connection of its own, so none spent its second waiting for another.
    EXPECT_EQ(silent.accepted(), 5);
    for (auto& request : sent) {
        EXPECT_TRUE(request->isNetworkError());
        EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
    }
}

TEST_F(WebRequestTest, DisposingARunningPostFreesItsConnection) {
    std::vector<std::shared_ptr<WebRequest>> holding;
    // Takes up all the connections the host may have, so the next post has to queue.
    for (int i = 0; i < WebRequests::kMaxPerHost; ++i) {
        holding.push_back(WebRequest::Post(http.Url("/hold"), {1}));
        holding.back()->SendWebRequest();
    }
    auto behind = WebRequest::Post(http.Url("/count"), {2});
    behind->SendWebRequest();
    EXPECT_FALSE(PollWebUntil([&] { return behind->isDone(); }, std::chrono::milliseconds(200)));
    // The handler on the server stays blocked, yet the client's place is free at once. One place
    // is enough: the other requests go on holding theirs.
    holding.front()->Dispose();
    ASSERT_TRUE(PollWebUntil([&] { return behind->isDone(); }));
    EXPECT_EQ(behind->text(), "ok");
}

TEST_F(WebRequestTest, OnlyTheHeadersHttpNeedsAreSent) {
    WebRequest::Post(http.Url("/headers"), {1, 2, 3})->SendWebRequest();
    ASSERT_EQ(WebRequests::Drain(std::chrono::seconds(2)), 0u);
    // Compares the whole set, so any extra header, such as a User-Agent or Content-Type added by a
    // library, fails the test. The GET below has no body and so no Content-Length either.
    EXPECT_EQ(headerNames, (std::set<std::string>{"Content-Length", "Host"}));
    WebRequest::Get(http.Url("/headers"))->SendWebRequest();
    ASSERT_EQ(WebRequests::Drain(std::chrono::seconds(2)), 0u);
    EXPECT_EQ(headerNames, (std::set<std::string>{"Host"}));
}

TEST_F(WebRequestTest, EndlessBodyIsCutAtTheLimit) {
    for (const char* path : {"/endless", "/announced-huge"}) {
        // Both routes share the counter, so it starts again for each path.
        streamed = 0;
        auto request = WebRequest::Get(http.Url(path));
        // 256 << 10 is 262144, the number that the error text must name.
        request->set_max_bytes(256 << 10);
        request->SendWebRequest();
        ASSERT_TRUE(PollWebUntil([&] { return request->isDone(); })) << path;
        EXPECT_TRUE(request->isNetworkError() && request->isTooLarge()) << path;
        EXPECT_NE(request->error().find("larger than 262144 bytes"), std::string::npos)
            << request->error();
        // What arrived before the limit is thrown away, not handed out as a partial body.
        EXPECT_TRUE(request->bytes().empty()) << path;
        // The host stops once the socket buffers are full: the transfer was ended, not read on.
        EXPECT_TRUE(PollWebUntil([&] { return streamEnded.load(); })) << path;
        // 64 MiB leaves ample room for what the socket buffers swallow, yet is far below the 1 GiB
        // the server would send to a client that kept reading.
        EXPECT_LT(streamed.load(), size_t(64) << 20) << path;
        // Cleared only after it was seen set; otherwise the second path would take the first
        // stream's end for its own.
        streamEnded = false;
    }
}

TEST_F(WebRequestTest, RedirectKeepsMethodAndBody) {
    const std::vector<uint8_t> body = {5, 0, 250};
    // Many clients turn a POST into a GET on 301, 302 or 303. Here /echo accepts only POST and
    // returns what it got, so success with equal bytes shows that both method and body were kept.
    for (int code : {301, 302, 303, 307, 308}) {
        auto request = WebRequest::Post(http.Url("/redirect/" + std::to_string(code)), body);
        request->SendWebRequest();
        ASSERT_TRUE(PollWebUntil([&] { return request->isDone(); })) << code;
        EXPECT_EQ(request->result(), WebRequest::Result::Success) << code << request->error();
        EXPECT_EQ(request->bytes(), body) << code;
        EXPECT_EQ(request->finalUrl(), http.Url("/echo")) << code;
    }
}

TEST_F(WebRequestTest, RedirectsThatAreNotFollowed) {
    // The error is a fragment to look for in the request's error text, not the whole message.
    struct Case {
        const char* path;
        WebRequest::Redirects policy;
        const char* error;
    };
    for (const Case& c : {Case{"/no-location", WebRequest::Redirects::Any, "without a Location"},
                          Case{"/loop", WebRequest::Redirects::Any, "more than 8 redirects"},
                          Case{"/elsewhere", WebRequest::Redirects::SameHost, "another host"}}) {
        auto request = WebRequest::Post(http.Url(c.path), {1});
        request->set_redirects(c.policy);
        request->SendWebRequest();
        ASSERT_TRUE(PollWebUntil([&] { return request->isDone(); })) << c.path;
        // The server did answer, so a redirect that is not followed counts as an HTTP error.
        EXPECT_TRUE(request->isHttpError()) << c.path;
        EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
    }
    // Shows that the post to /elsewhere was held back before it was sent on, not merely reported
    // as failed.
    EXPECT_EQ(echoed.load(), 0);
    // The same host under another name is another host: followed only when any may be.
    auto request = WebRequest::Post(http.Url("/elsewhere"), {1});
    request->SendWebRequest();
    ASSERT_TRUE(PollWebUntil([&] { return request->isDone(); }));
    EXPECT_EQ(request->result(), WebRequest::Result::Success) << request->error();
    EXPECT_EQ(echoed.load(), 1);
}

TEST_F(WebRequestTest, DownloadsDoNotWaitForEachOther) {
    auto hanging = WebRequest::Get(http.Url("/hold"));
    hanging->SendWebRequest();
    auto next = WebRequest::Get(http.Url("/hello"));
    next->SendWebRequest();
    ASSERT_TRUE(PollWebUntil([&] { return next->isDone(); }));
    EXPECT_EQ(next->text(), "hello world");
    // Still open when the second download is done, so that one cannot have waited for it.
    EXPECT_FALSE(hanging->isDone());
}

TEST_F(WebRequestTest, DrainGivesUpAfterItsBudget) {
    WebRequest::Get(http.Url("/hold"))->SendWebRequest();
    // The held request is counted as left over but not cancelled: after Release the second Drain
    // sees it finish and returns 0.
    EXPECT_EQ(WebRequests::Drain(std::chrono::milliseconds(100)), 1u);
    Release();
    EXPECT_EQ(WebRequests::Drain(std::chrono::seconds(2)), 0u);
}

}  // namespace
