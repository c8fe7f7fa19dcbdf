/*
 * Runs HttpQuest and HttpQuestCache against a loopback HTTP server, on a clock moved by hand. A
 * test queues downloads whose callbacks write into an Outcome, pumps frames until a result shows,
 * then compares what arrived with the requests the server counted. A transfer ends inside
 * WebRequests, but its result is handed over by HttpQuest::OnUpdate, and several tests depend on
 * keeping those two steps apart. HttpQuest, WebRequests and the clock are static state, so each
 * test must start and end with them reset.
 */
#include "framework/common/HttpQuest.h"

#include <gtest/gtest.h>

#include <atomic>

#include "framework/common/HttpQuestCache.h"
#include "framework/common/WedCallBackNS.h"
#include "platform/core/Time.h"
#include "platform/web/WebRequests.h"
#include "support/LoopbackHttpServer.h"

using namespace LumBasic::Common;
using platform::WebRequests;
using testsupport::PollWebUntil;

namespace {

// Callbacks hold a reference to it, so it must outlive the downloads or they must be cleared
// first. Both lists keep the order of arrival.
struct Outcome {
    std::vector<std::string> data;
    std::vector<std::string> errors;
};

class HttpQuestTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Time::Reset();
        // Deadlines and expiries count from 100 here: five seconds on is 105, not 5.
        Advance(100.0f);
        http.server.Get(R"(/text/(\w+))",
                        [this](const httplib::Request& req, httplib::Response& res) {
                            // Runs on a server thread, hence the atomic. Requests to the other two
                            // routes are not counted.
                            ++hits;
                            res.set_content("body of " + req.matches[1].str(), "text/plain");
                        });
        http.server.Get(R"(/missing/\w+)",
                        [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        http.server.Get("/json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"a":[1,2]})", "application/json");
        });
        http.Start();
    }
    void TearDown() override {
        // The test's locals are gone by now, so pending downloads must be dropped before anything
        // can call back into them.
        HttpQuest::Clear();
        http.Stop();
        WebRequests::Drain(std::chrono::seconds(1));
        platform::Time::Reset();
    }

    // The URL argument is ignored, so when one Outcome serves several downloads, only the body
    // tells them apart.
    std::shared_ptr<WedCallBackSS> Text(Outcome& out) {
        return std::make_shared<WedCallBackSS>(
            [&out](const std::string&, const std::string& d) { out.data.push_back(d); },
            [&out](const std::string&, const std::string& e) { out.errors.push_back(e); });
    }
    // Pumps engine and downloads frame by frame until `done` holds.
    bool Frames(const std::function<bool()>& done) {
        // The update comes before the test of `done`, so a result delivered in a frame ends the
        // wait in that same frame.
        return PollWebUntil([&] {
            HttpQuest::OnUpdate();
            return done();
        });
    }
    // Waits without calling HttpQuest::OnUpdate, so finished downloads stay undelivered until the
    // test polls them itself.
    void EngineFinishesEverything() {
        ASSERT_TRUE(PollWebUntil([] { return WebRequests::InFlight() == 0; }));
    }

    // The engine's real time since start-up, moved by hand.
    void Advance(float seconds) {
        // Steps add up: Advance(5.01f) after SetUp puts the clock at 105.01.
        now += seconds;
        platform::Time::BeginFrame(0, now);
    }

    float now = 0;
    std::atomic<int> hits{0};
    testsupport::LoopbackHttpServer http;
};

TEST_F(HttpQuestTest, SecondDownloadOfSameUrlIsRefusedAtOnce) {
    Outcome first, second;
    HttpQuest::QuestData(http.Url("/text/a"), Text(first));
    // The refusal goes to the second caller's own callback before any frame runs. The first
    // download goes on, and the server sees one request.
    HttpQuest::QuestData(http.Url("/text/a"), Text(second));
    EXPECT_EQ(second.errors, std::vector<std::string>{"downloading"});
    EXPECT_EQ(HttpQuest::Count(), 1u);
    ASSERT_TRUE(Frames([&] { return !first.data.empty(); }));
    EXPECT_EQ(first.data, std::vector<std::string>{"body of a"});
    EXPECT_TRUE(first.errors.empty());
    EXPECT_EQ(hits.load(), 1);
}

// The deadline beats the result: the transfer is complete, but it was queued at 100 and is first
// polled at 105.01, so its body is discarded.
TEST_F(HttpQuestTest, CompletedButPolledAfterDeadlineIsTimedOut) {
    Outcome out;
    const std::string url = http.Url("/text/late");
    bool reissued = false;
    auto call =
        std::make_shared<WedCallBackSS>(nullptr, [&](const std::string& u, const std::string& e) {
            out.errors.push_back(e);
            // The timed-out entry is already gone, so the same URL is accepted again.
            HttpQuest::QuestData(u, Text(out));
            // Counted inside the callback, before the update returns. A refused request could also
            // leave one entry, the old one, but it would add a "downloading" error, which the
            // check for a single error rules out.
            reissued = HttpQuest::Count() == 1;
        });
    HttpQuest::QuestData(url, call);
    EngineFinishesEverything();
    Advance(5.01f);
    HttpQuest::OnUpdate();
    EXPECT_EQ(out.errors, std::vector<std::string>{"请求超时！"});
    EXPECT_TRUE(reissued);
    // The clock stands still at 105.01 from here, so the second download cannot time out.
    ASSERT_TRUE(Frames([&] { return !out.data.empty(); }));
    EXPECT_EQ(out.data, std::vector<std::string>{"body of late"});
}

// Queue order decides the result. The first update meets the failure of a and stops; the second
// delivers b and c, then fails d, which makes two errors and an empty queue.
TEST_F(HttpQuestTest, OneFailurePerFrameButAllSuccesses) {
    Outcome out;
    HttpQuest::QuestData(http.Url("/missing/a"), Text(out));
    HttpQuest::QuestData(http.Url("/text/b"), Text(out));
    HttpQuest::QuestData(http.Url("/text/c"), Text(out));
    HttpQuest::QuestData(http.Url("/missing/d"), Text(out));
    // All four must be finished before the first poll, or the outcome would depend on which
    // transfer was quicker.
    EngineFinishesEverything();
    HttpQuest::OnUpdate();
    EXPECT_EQ(out.errors, std::vector<std::string>{"HTTP/1.1 404 Not Found"});
    EXPECT_TRUE(out.data.empty()) << "the poll ends at the first failure";
    HttpQuest::OnUpdate();
    EXPECT_EQ(out.data, (std::vector<std::string>{"body of b", "body of c"}));
    EXPECT_EQ(out.errors.size(), 2u);
    EXPECT_EQ(HttpQuest::Count(), 0u);
}

TEST_F(HttpQuestTest, ConvertersDeliverBytesAndJson) {
    std::vector<uint8_t> bytes;
    nlohmann::json doc;
    // There is no error callback here, so a failed download shows only as the wait below running
    // out.
    HttpQuest::QuestData(
        http.Url("/text/x"),
        std::make_shared<WedCallBackBYS>(
            [&](const std::string&, const std::vector<uint8_t>& d) { bytes = d; }, nullptr));
    HttpQuest::QuestData(
        http.Url("/json"),
        std::make_shared<WedCallBackJS>(
            [&](const std::string&, const nlohmann::json& d) { doc = d; }, nullptr));
    ASSERT_TRUE(Frames([&] { return !bytes.empty() && !doc.is_null(); }));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "body of x");
    EXPECT_EQ(doc["a"][1], 2);
}

TEST_F(HttpQuestTest, BodyThatIsNotJsonGivesNullDocument) {
    bool called = false;
    // Starts as a number, so a null afterwards must have come from the callback.
    nlohmann::json doc = 1;
    HttpQuest::QuestData(http.Url("/text/x"), std::make_shared<WedCallBackJS>(
                                                  [&](const std::string&, const nlohmann::json& d) {
                                                      called = true;
                                                      doc = d;
                                                  },
                                                  nullptr));
    // Waits on the flag because the null document expected here could not signal arrival by its
    // value.
    ASSERT_TRUE(Frames([&] { return called; }));
    EXPECT_TRUE(doc.is_null());
}

TEST_F(HttpQuestTest, ClearTellsNobodyAndEndsTransfers) {
    Outcome out;
    HttpQuest::QuestData(http.Url("/text/a"), Text(out));
    HttpQuest::Clear();
    EXPECT_EQ(WebRequests::InFlight(), 0u);
    // Moves well past the deadline, so an entry that survived Clear would show up as a timeout
    // error.
    Advance(10);
    for (int i = 0; i < 3; ++i)
        HttpQuest::OnUpdate();
    EXPECT_TRUE(out.data.empty());
    EXPECT_TRUE(out.errors.empty());
}

// Three answers cost two requests: the first is stored at 100 for 10 seconds, the second comes
// from memory, and the third is asked for at 110.5, after expiry.
TEST_F(HttpQuestTest, CacheAnswersFromMemoryUntilExpiry) {
    const std::string url = http.Url("/text/c");
    Outcome out;
    HttpQuestCache::QuestData<std::string>(url, Text(out), 10);
    ASSERT_TRUE(Frames([&] { return out.data.size() == 1; }));
    HttpQuestCache::QuestData<std::string>(url, Text(out), 10);
    EXPECT_EQ(out.data.size(), 2u) << "a cache hit answers synchronously";
    EXPECT_EQ(out.data[1], "body of c");
    // No frame has run since the second call, so a zero count shows that it queued no download.
    EXPECT_EQ(HttpQuest::Count(), 0u);
    Advance(10.5f);
    HttpQuest::OnUpdate();
    EXPECT_FALSE(HttpQuestCache::Has(url));
    HttpQuestCache::QuestData<std::string>(url, Text(out), 10);
    ASSERT_TRUE(Frames([&] { return out.data.size() == 3; }));
    EXPECT_EQ(hits.load(), 2);
}

TEST_F(HttpQuestTest, NonCachingCallDropsTheEntryAndDownloads) {
    const std::string url = http.Url("/text/d");
    Outcome out;
    HttpQuestCache::QuestData<std::string>(url, Text(out), 10);
    ASSERT_TRUE(Frames([&] { return out.data.size() == 1; }));
    // A lifetime of 0 skips the stored body and removes the entry at once, before the new download
    // has answered.
    HttpQuestCache::QuestData<std::string>(url, Text(out), 0);
    EXPECT_FALSE(HttpQuestCache::Has(url));
    ASSERT_TRUE(Frames([&] { return out.data.size() == 2; }));
    EXPECT_EQ(hits.load(), 2);
}

TEST_F(HttpQuestTest, FailedCachingDownloadCanBeRetried) {
    const std::string url = http.Url("/missing/e");
    Outcome out;
    HttpQuestCache::QuestData<std::string>(url, Text(out), 10);
    ASSERT_TRUE(Frames([&] { return out.errors.size() == 1; }));
    // The failed download left no body behind, so this call ends in an error of its own instead of
    // an empty answer.
    HttpQuestCache::QuestData<std::string>(url, Text(out), 10);
    EXPECT_TRUE(out.data.empty()) << "an entry without data is no hit";
    ASSERT_TRUE(Frames([&] { return out.errors.size() == 2; }));
}

}  // namespace
