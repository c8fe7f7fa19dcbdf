/*
 * Posts bytes through WebChannel to a loopback server and checks what comes back. A send with a
 * callback is tracked until OnUpdate delivers its answer or error; one without is handed to
 * WebRequests and forgotten. The routes cover an echo, a failure, two redirects and an answer that
 * is too long.
 */
#include "framework/common/WebChannel.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/web/WebRequests.h"
#include "support/LoopbackHttpServer.h"

using LumBasic::Common::WebChannel;
using platform::WebRequests;
using testsupport::PollWebUntil;

namespace {

class WebChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        http.server.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            // Counts only posts that reach the echo, so a redirect followed to it counts as one.
            ++posts;
            res.set_content(req.body, "application/octet-stream");
        });
        http.server.Post("/fail",
                         [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        http.server.Post("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/echo", 301);
        });
        http.server.Post("/elsewhere", [this](const httplib::Request&, httplib::Response& res) {
            // The same server under the name localhost, which the channel takes for another host.
            res.set_redirect("http://localhost:" + std::to_string(http.port()) + "/echo", 307);
        });
        http.server.Post("/big", [](const httplib::Request&, httplib::Response& res) {
            // One byte over the limit, the smallest answer that must be refused.
            res.set_content(std::string(WebChannel::MaxAnswerBytes + 1, 'x'), "text/plain");
        });
        http.Start();
    }
    void TearDown() override {
        // Callbacks refer to Answers local to the test, which are gone by now, so they must be
        // dropped first.
        channel.Clear();
        http.Stop();
        WebRequests::Drain(std::chrono::seconds(1));
    }
    // The called flag is needed because error and data are both empty before the callback runs.
    struct Answer {
        bool called = false;
        std::optional<std::string> error;
        std::optional<std::vector<uint8_t>> data;
    };
    WebChannel::Callback Into(Answer& a) {
        return [&a](const std::optional<std::string>& e,
                    const std::optional<std::vector<uint8_t>>& d) {
            a = {true, e, d};
        };
    }
    bool Frames(const std::function<bool()>& done) {
        // The channel is updated before `done` is tested, so an answer delivered in this frame
        // ends the wait.
        return PollWebUntil([&] {
            channel.OnUpdate();
            return done();
        });
    }

    WebChannel channel;
    std::atomic<int> posts{0};
    testsupport::LoopbackHttpServer http;
};

TEST_F(WebChannelTest, TrackedSuccessAndFailure) {
    Answer ok, bad;
    // The bytes 0 and 255 show that the body travels as binary and a zero does not cut it short.
    channel.Send(http.Url("/echo"), {0, 1, 255}, Into(ok));
    channel.Send(http.Url("/fail"), {7}, Into(bad));
    EXPECT_EQ(channel.Tracked(), 2u);
    ASSERT_TRUE(Frames([&] { return ok.called && bad.called; }));
    EXPECT_FALSE(ok.error.has_value());
    EXPECT_EQ(ok.data, (std::vector<uint8_t>{0, 1, 255}));
    EXPECT_EQ(bad.error, "HTTP/1.1 500 Internal Server Error");
    EXPECT_FALSE(bad.data.has_value());
    EXPECT_EQ(channel.Tracked(), 0u);
}

TEST_F(WebChannelTest, UntrackedPostReachesServer) {
    channel.Send(http.Url("/echo"), {1}, nullptr);
    EXPECT_EQ(channel.Tracked(), 0u);
    // Nothing is tracked, so there is no callback to wait for; the test watches the transfer
    // itself instead.
    ASSERT_TRUE(PollWebUntil([&] { return WebRequests::InFlight() == 0; }));
    EXPECT_EQ(posts.load(), 1);
}

TEST_F(WebChannelTest, ClearCallsNoCallback) {
    Answer a;
    channel.Send(http.Url("/echo"), {1}, Into(a));
    channel.Clear();
    EXPECT_EQ(WebRequests::InFlight(), 0u);
    // Runs several frames so that a late answer would have the chance to call back.
    for (int i = 0; i < 3; ++i) {
        WebRequests::Poll();
        channel.OnUpdate();
    }
    EXPECT_FALSE(a.called);
}

// Many clients turn a POST into a GET on a 301. The echo route accepts only POST, so getting 4, 5
// back proves that both method and body were kept.
TEST_F(WebChannelTest, RedirectedPostKeepsItsBodyOnItsHost) {
    Answer moved, elsewhere;
    channel.Send(http.Url("/moved"), {4, 5}, Into(moved));
    channel.Send(http.Url("/elsewhere"), {6}, Into(elsewhere));
    ASSERT_TRUE(Frames([&] { return moved.called && elsewhere.called; }));
    EXPECT_EQ(moved.data, (std::vector<uint8_t>{4, 5})) << moved.error.value_or("");
    ASSERT_TRUE(elsewhere.error.has_value());
    EXPECT_NE(elsewhere.error->find("another host"), std::string::npos) << *elsewhere.error;
    // The one post is the followed redirect from /moved; following the other as well would make it
    // 2.
    EXPECT_EQ(posts.load(), 1) << "the refused redirect reached no one";
}

TEST_F(WebChannelTest, AnAnswerPastTheLimitIsAnError) {
    Answer a;
    channel.Send(http.Url("/big"), {1}, Into(a));
    ASSERT_TRUE(Frames([&] { return a.called; }));
    ASSERT_TRUE(a.error.has_value());
    // The answer is reported as an error and not cut down to the limit.
    EXPECT_NE(a.error->find("larger than"), std::string::npos) << *a.error;
}

}  // namespace
