/*
 * Drives ADCenter through complete plays against simulated networks: which adverts a rule ends up
 * with, which one plays, when a rule is refused, who hears the result, and how a download replaces
 * the local configuration. Tick moves engine time, so latencies, play lengths and cooldowns are
 * counted in simulated seconds, while HTTP transfers take real time. Tests that call Networks do
 * so before making the ADCenter, because adverts start loading without being asked. The HTTP
 * fixture adds a loopback server whose handlers share state with the test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <random>
#include <tuple>

#include <nlohmann/json.hpp>

#include "framework/ad/ADCenter.h"
#include "framework/ad/ADMgr.h"
#include "framework/ad/ADOuterwear.h"
#include "framework/ad/ADRule.h"
#include "framework/ad/AdFixture.h"
#include "platform/core/Time.h"
#include "support/LoopbackHttpServer.h"

namespace {

using namespace LumBasic::AD;
using R = ADBase::Result;
using Got = std::vector<std::pair<int, R>>;

// Rule 0: AdMob rv1 then Mintegral m-rv1. Rule 1 names 5 (absent) and 3. Rule 2 names only
// absent ids. Entry 9 repeats rv1's unit id. Network 1 has no manager; "zz" no unit.
const char* kLocal = R"({
  "ADInfo": [
    {"Id": 1, "ADMgrType": 0, "ADId": "rv1"},
    {"Id": 2, "ADMgrType": 2, "ADId": "m-rv1"},
    {"Id": 3, "ADMgrType": 0, "ADId": "is1"},
    {"Id": 7, "ADMgrType": 1, "ADId": "x"},
    {"Id": 8, "ADMgrType": 0, "ADId": "zz"},
    {"Id": 9, "ADMgrType": 0, "ADId": "rv1"}
  ],
  "RuleInfo": [
    {"Id": 0, "Ads": [1, 2], "PlayDur": 30},
    {"Id": 1, "Ads": [5, 3]},
    {"Id": 2, "Ads": [5, 6]},
    {"Id": 3, "Ads": [9]}
  ]
})";

// Names only AdMob: the Mintegral network is dropped by this reload.
const char* kRemote = R"({
  "ADInfo": [{"Id": 1, "ADMgrType": 0, "ADId": "rv1"}, {"Id": 3, "ADMgrType": 0, "ADId": "is1"}],
  "RuleInfo": [{"Id": 0, "Ads": [1]}, {"Id": 1, "Ads": [3], "PlayDur": 5}]
})";

class ADCenterTest : public adtest::AdFixture {
protected:
    void SetUp() override {
        AdFixture::SetUp();
        // ADCenter reads this resource when it is constructed, so it must be written before a test
        // makes one.
        WriteResource("ADRuleCfg_Android.json", kLocal);
    }
    void Tick(ADCenter& c, float seconds, float dt = 1.0f / 60) {
        // The small deduction absorbs rounding in the summed float time, which could otherwise add
        // a frame. Tick(center, 1.0f / 60) is meant to be a single frame.
        float end = ADBase::Now() + seconds - 1e-4f;
        while (ADBase::Now() < end) {
            // Frame has to come first: it moves the clock that ends this loop, and the updates
            // then see the new time.
            Frame(dt);
            c.OnUpdate();
            c.OnUpdate();  // the arena module polls once more
        }
    }
    // Remembers the thread that made the listener and checks that each result arrives on it. The
    // tag is added to the rule number so that two listeners can be told apart: rule 1 with tag 100
    // is recorded as 101.
    auto Listener(Got& got, int tag = 0) {
        return [&got, tag, main = std::this_thread::get_id()](int rule, R r) {
            EXPECT_EQ(std::this_thread::get_id(), main);
            got.emplace_back(rule + tag, r);
        };
    }
};

TEST_F(ADCenterTest, RulesHoldOnlyTheAdvertsThatExist) {
    // With no address there is nothing to download, so the local copy stays in force for the whole
    // test.
    ADCenter center({});
    ASSERT_NE(center.config(), nullptr) << "the local copy is in force from the start";
    EXPECT_FALSE(center.CanPlay(2));
    EXPECT_EQ(center.managers().size(), 2u) << "no manager for network 1";
    // Six entries give three wrappers: 7 has no manager, 8 has no known unit, and 9 reuses the
    // wrapper that 1 made for rv1.
    EXPECT_EQ(center.wrappers().size(), 3u) << "rv1 (shared by 1 and 9), m-rv1, is1";

    ADRule* one = center.GetRule(1);
    ASSERT_NE(one, nullptr);
    ASSERT_EQ(one->Ads.size(), 1u);
    EXPECT_EQ(one->Ads[0]->ADId(), "is1");
    EXPECT_EQ(center.GetRule(2), nullptr) << "no id of rule 2 resolved";
    EXPECT_FALSE(center.CanPlay(99));
    center.Play(99);  // ignored

    ADOuterwear* shared = center.GetADOByADId("rv1");
    ASSERT_NE(shared, nullptr);
    // A wrapper has one Id, so the second entry overwrites the first. Looking up 1 then finds
    // nothing, yet rule 0, which names 1, still gets the wrapper; rules must therefore not be
    // resolved through the wrapper's final Id.
    EXPECT_EQ(shared->Id, 9) << "the later entry's id";
    EXPECT_EQ(center.GetADO(1), nullptr);
    EXPECT_EQ(center.GetADO(9), shared);
    EXPECT_EQ(center.GetRule(0)->Ads[0], shared) << "found under id 1 too";
    EXPECT_EQ(center.GetRule(3)->Ads[0], shared);
    EXPECT_EQ(shared->ADType(), ADType::RewardedVideo);
}

TEST_F(ADCenterTest, TheFirstQuestionFindsTheAdvertsLoadedSinceStartUp) {
    Networks("admob:latency=1;mintegral:latency=1");
    ADCenter center({});
    // Nothing is asked or played before this, so the loads must have started by themselves for the
    // first CanPlay to say yes.
    Tick(center, 1.2f);
    EXPECT_TRUE(center.CanPlay(0));
}

TEST_F(ADCenterTest, PlaysTheFirstReadyAdvertAndKeepsTheCooldown) {
    // A latency of 100 s keeps AdMob empty for the whole test, so rule 0 has to pass over its
    // first advert.
    Networks("admob:latency=100;mintegral:latency=1,length=2");
    ADCenter center({});
    Got got;
    center.OnResult = Listener(got);
    EXPECT_FALSE(center.CanPlay(0));
    Tick(center, 1.2f);
    EXPECT_TRUE(center.CanPlay(0)) << "the second advert is loaded";
    center.Play(0);
    Tick(center, 2.5f);
    EXPECT_EQ(got, (Got{{0, R::Success}}));

    // The ticks after the first play add up to 2.5 + 17 = 19.5 s here and 2.5 + 17 + 3 + 8 = 30.5
    // s at the next play, just over PlayDur 30. The cooldown must run from the start of the play:
    // counted from its end, about 2 s later, the last play would still be refused.
    Tick(center, 17);  // 20 s after the play: refused, nothing reported
    center.Play(0);
    Tick(center, 3);
    EXPECT_EQ(got.size(), 1u);
    Tick(center, 8);  // 31 s after the first play
    ASSERT_TRUE(center.CanPlay(0));
    center.Play(0);
    Tick(center, 2.5f);
    EXPECT_EQ(got, (Got{{0, R::Success}, {0, R::Success}}));
}

// Play picks the rule's first advert even when none is loaded and gives it about ten seconds to
// load: nothing is reported after 9.9 s, and Fail has come by 10.2 s.
TEST_F(ADCenterTest, WithNothingLoadedTheFirstAdvertWaitsAndFails) {
    Networks("admob:latency=100;mintegral:latency=100");
    ADCenter center({});
    Got got;
    center.OnResult = Listener(got);
    center.Play(0);
    Tick(center, 9.9f);
    EXPECT_TRUE(got.empty());
    Tick(center, 0.3f);
    EXPECT_EQ(got, (Got{{0, R::Fail}}));
}

TEST_F(ADCenterTest, TheResultGoesToTheListenerSetLast) {
    Networks("admob:latency=0.5,length=1");
    ADCenter center({});
    Got first, last;
    center.OnResult = Listener(first);
    center.Play(1);
    // The advert needs 0.5 s to load, so the listener is swapped while the play is still waiting.
    // The center has to look up OnResult when the result arrives, not keep the one set at Play.
    Tick(center, 0.3f);
    center.OnResult = Listener(last, 100);
    Tick(center, 2);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(last, (Got{{101, R::Success}}));
}

TEST_F(ADCenterTest, ObserversHearTheUnitThatPlayedBeforeTheListener) {
    Networks("admob:latency=100;mintegral:latency=1,length=2");
    ADCenter center({});
    std::vector<std::string> heard;
    // Played is raised twice for a play, first without a result and then with one. The second note
    // must come before OnResult, and the order of the strings in `heard` proves it.
    center.Played.Add([&](const ADCenter::PlayNote& n) {
        heard.push_back(std::to_string(n.rule) + " " + n.network + " " + ADTypeName(n.kind) +
                        (n.result ? std::string(" ") + ADBase::ResultName(*n.result) : ""));
    });
    center.OnResult = [&](int rule, R r) {
        heard.push_back("listener " + std::to_string(rule) + " " + ADBase::ResultName(r));
    };
    center.CanPlay(0);
    Tick(center, 1.2f);
    center.Play(0);  // AdMob has nothing loaded: the second advert plays
    Tick(center, 2.5f);
    center.Play(0);  // cooling down: nothing plays, nothing is heard
    // Rule 0 is cooling down but rule 1 is not held back, so cooldowns belong to single rules. The
    // start is noted although the advert is still waiting for its load.
    center.Play(1);  // AdMob's interstitial waits for a load that does not come in time
    Tick(center, 10.5f);
    EXPECT_EQ(heard, (std::vector<std::string>{"0 mintegral rewardedVideo",
                                               "0 mintegral rewardedVideo Success",
                                               "listener 0 Success", "1 admob interstitial",
                                               "1 admob interstitial Fail", "listener 1 Fail"}));
}

// The handlers run on the server's threads, so `hits` and `badBody` are used under the mutex and
// `hold` is atomic. Routes are registered before the server starts.
class ADCenterHttpTest : public ADCenterTest {
protected:
    void SetUp() override {
        ADCenterTest::SetUp();
        http.server.Get("/remote", [this](const httplib::Request&, httplib::Response& res) {
            // Holding the answer back lets a test work with the local configuration for as long as
            // it needs and then release the download at a chosen point.
            while (hold)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Hit("/remote");
            res.set_content(kRemote, "application/json");
        });
        http.server.Get("/missing", [this](const httplib::Request&, httplib::Response& res) {
            Hit("/missing");
            res.status = 404;
        });
        http.server.Get("/bad", [this](const httplib::Request&, httplib::Response& res) {
            Hit("/bad");
            std::lock_guard lock(mutex);
            res.set_content(badBody, "application/json");
        });
        // Answers that are not the rules although some carry them.
        http.server.Get("/to-elsewhere", [this](const httplib::Request&, httplib::Response& res) {
            Hit("/to-elsewhere");
            // This leads back to the same server under the name localhost, so following it would
            // show as a hit on /remote.
            res.set_redirect("http://localhost:" + std::to_string(http.port()) + "/remote");
        });
        http.server.Get("/to-here", [this](const httplib::Request&, httplib::Response& res) {
            Hit("/to-here");
            res.set_redirect("/remote", 301);
        });
        http.server.Get("/no-location", [this](const httplib::Request&, httplib::Response& res) {
            Hit("/no-location");
            // A redirect status without a Location but with the real rules as its body: a client
            // that looked only at the body would load them.
            res.status = 302;
            res.set_content(kRemote, "application/json");
        });
        http.server.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
            Hit("/endless");
            // Sends 16 KiB of spaces over and over until the write fails because the client has
            // gone. Spaces are legal JSON filler, so only a limit on the client's side can end
            // this download.
            res.set_chunked_content_provider("application/json",
                                             [](size_t, httplib::DataSink& sink) {
                                                 static const std::string chunk(16 << 10, ' ');
                                                 return sink.write(chunk.data(), chunk.size());
                                             });
        });
        http.Start();
    }
    void TearDown() override {
        // Released before Stop, because a handler still waiting on `hold` would never return and
        // could block the shutdown.
        hold = false;
        http.Stop();
        ADCenterTest::TearDown();
    }
    void Hit(const std::string& path) {
        std::lock_guard lock(mutex);
        ++hits[path];
    }
    int Hits(const std::string& path) {
        std::lock_guard lock(mutex);
        // A path that was never asked gets a new entry of 0.
        return hits[path];
    }
    // Frames until the download is over (wall clock bounded: the transfer is real).
    void UntilDownloaded(ADCenter& center) {
        // The limit uses the real clock because frames pass much faster than the transfer. The
        // number of frames a download takes therefore varies from run to run.
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (center.downloading() && std::chrono::steady_clock::now() < limit)
            Tick(center, 1.0f / 60);
        // A failed ASSERT leaves only this helper, and the calling test carries on.
        ASSERT_FALSE(center.downloading());
    }

    testsupport::LoopbackHttpServer http;
    std::atomic<bool> hold{false};
    std::mutex mutex;
    std::map<std::string, int> hits;
    std::string badBody;
};

TEST_F(ADCenterHttpTest, ALaterDownloadReplacesTheLocalCopyAndKeepsLoadedUnits) {
    Networks("admob:latency=1;mintegral:latency=1");
    // Set before the center is made, since its constructor starts the download.
    hold = true;
    ADCenter center({http.Url("/remote")});
    EXPECT_TRUE(center.downloading());
    EXPECT_FALSE(center.CanPlay(0));
    Tick(center, 1.2f);
    ASSERT_TRUE(center.CanPlay(0));
    // This pointer is compared after the reload. The wrapper has to be reused, as a new one would
    // have lost the advert that is already loaded.
    ADOuterwear* kept = center.GetADOByADId("rv1");
    ASSERT_EQ(center.managers().size(), 2u);
    Got got;
    center.OnResult = Listener(got);

    hold = false;
    UntilDownloaded(center);
    EXPECT_EQ(Hits("/remote"), 1);
    EXPECT_EQ(center.GetADOByADId("rv1"), kept) << "the same wrapper and unit";
    // Locally entry 9 had the last word on rv1's id; the download lists the unit only as 1.
    EXPECT_EQ(kept->Id, 1);
    EXPECT_TRUE(kept->CanPlay()) << "with its loaded advert";
    EXPECT_EQ(center.GetADOByADId("m-rv1"), nullptr);
    EXPECT_EQ(center.managers().size(), 1u) << "the Mintegral network was dropped";
    EXPECT_EQ(center.wrappers().size(), 2u);
    ASSERT_NE(center.GetRule(1), nullptr);
    EXPECT_EQ(center.GetRule(1)->PlayDur, 5);

    center.Play(0);
    Tick(center, 6);
    EXPECT_EQ(got, (Got{{0, R::Success}}));
}

TEST_F(ADCenterHttpTest, RedirectsAndEndlessBodiesAreNotTheRules) {
    struct Case {
        const char* path;
        bool loaded;     // the configuration came from /remote (else the local copy stays)
        int remoteHits;  // how often /remote was asked
    };
    // Only a redirect within the same host is followed. The other answers must leave the local
    // copy in force and end the download within the five seconds of UntilDownloaded.
    for (const Case& c : {Case{"/to-here", true, 1}, Case{"/to-elsewhere", false, 0},
                          Case{"/no-location", false, 0}, Case{"/endless", false, 0}}) {
        hits.clear();
        ADCenter center({http.Url(c.path)});
        UntilDownloaded(center);
        EXPECT_EQ(Hits(c.path), 1) << c.path;
        EXPECT_EQ(Hits("/remote"), c.remoteHits) << c.path;
        const ADRule* one = center.GetRule(1);
        // PlayDur 5 marks the downloaded rule 1, because the local one has no PlayDur and reads as
        // 0.
        EXPECT_EQ(one && one->PlayDur == 5, c.loaded) << c.path << ": rule 1 as /remote has it";
    }
}

TEST_F(ADCenterHttpTest, TheMirrorIsAskedInTheUpdateThatSeesThePrimaryFail) {
    ADCenter center({http.Url("/missing"), http.Url("/remote")});
    // A gap between the two addresses would end the download before the mirror is asked.
    UntilDownloaded(center);
    EXPECT_EQ(Hits("/missing"), 1);
    EXPECT_EQ(Hits("/remote"), 1);
    ASSERT_NE(center.GetRule(1), nullptr);
    EXPECT_EQ(center.GetRule(1)->PlayDur, 5) << "the mirror's configuration";
}

TEST_F(ADCenterHttpTest, ABadBodyKeepsTheConfigurationInForce) {
    std::string garbage(2 << 20, '\0');
    std::mt19937 rng(7);
    for (auto& c : garbage)
        c = static_cast<char>(rng());
    // An answer that arrives but does not parse is refused as a whole: one unreadable PlayDur is
    // enough, and an empty body counts as refused too. The garbage is 2 << 20 = 2097152 bytes.
    for (const std::string& body :
         {std::string("not json"), std::string(), std::string(R"({"ADInfo": "x"})"),
          std::string(R"({"RuleInfo": [{"Id": 0, "Ads": [1], "PlayDur": "soon"}]})"), garbage}) {
        {
            std::lock_guard lock(mutex);
            badBody = body;
        }
        // The local copy is in force from the start, before the body arrives.
        hold = true;
        // The second address would give a good configuration, but the mirror is only for a
        // transfer that fails, such as a 404, and not for a body that is refused.
        ADCenter center({http.Url("/bad"), http.Url("/remote")});
        const ADCenterConfig* local = center.config();
        ASSERT_NE(local, nullptr);
        UntilDownloaded(center);
        // The pointers are compared, so the local configuration must be left untouched, not
        // replaced by an equal one. Rule 3 exists only in the local copy.
        EXPECT_EQ(center.config(), local) << body.substr(0, 40);
        EXPECT_NE(center.GetRule(3), nullptr);
        EXPECT_EQ(Hits("/remote"), 0) << "a refused body ends the download";
        hold = false;
    }
}

}  // namespace

namespace {

// Random configurations loaded one over another (local copy, then a download): whatever
// the ids, repeats and networks, the center keeps consistent rules and never fails.
TEST_F(ADCenterHttpTest, SurvivesRandomConfigurationsOverOneAnother) {
    Networks("admob:latency=0.2,length=0.5;mintegral:latency=0.3,length=0.5");
    std::mt19937 rng(5);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const char* units[] = {"rv1",   "rv2",   "is1",   "bn1",   "nt1", "m-rv1",
                           "m-iv1", "m-is1", "m-aw1", "m-nt1", "zz"};
    // The ranges are kept small so that clashes are common: advert ids run from -1 to 4, network
    // types from -1 to 2 and rule ids from 0 to 2. Lists may be empty, and rules often name ids
    // that no advert has.
    auto randomConfig = [&] {
        nlohmann::json ads = nlohmann::json::array(), rules = nlohmann::json::array();
        for (int n = pick(8); n > 0; --n)
            ads.push_back({{"Id", pick(6) - 1},
                           {"ADMgrType", pick(4) - 1},
                           {"ADId", units[pick(std::size(units))]}});
        for (int n = pick(5); n > 0; --n) {
            nlohmann::json ids = nlohmann::json::array();
            for (int k = pick(4); k > 0; --k)
                ids.push_back(pick(6) - 1);
            rules.push_back({{"Id", pick(3)}, {"Ads", ids}, {"PlayDur", pick(3)}});
        }
        return nlohmann::json{{"ADInfo", ads}, {"RuleInfo", rules}}.dump();
    };
    for (int i = 0; i < 40; ++i) {
        WriteResource("ADRuleCfg_Android.json", randomConfig());
        {
            std::lock_guard lock(mutex);
            badBody = randomConfig();
        }
        ADCenter center({http.Url("/bad")});
        Got got;
        center.OnResult = Listener(got);
        // Thirty steps of 0.1 s give about three simulated seconds, in which the download can land
        // before, during or after a play.
        for (int step = 0; step < 30; ++step) {
            int rule = pick(3);
            if (pick(2))
                center.Play(rule);
            else
                center.CanPlay(rule);
            Tick(center, 0.1f);
            // A reload drops wrappers, so a rule that still pointed at one would be left with a
            // dangling pointer. Each listed rule must hold at least one advert, and each of those
            // must still be owned by the center.
            for (auto& r : center.ruleList()) {
                ASSERT_FALSE(r->Ads.empty());
                for (auto* ad : r->Ads)
                    ASSERT_TRUE(std::any_of(center.wrappers().begin(), center.wrappers().end(),
                                            [ad](auto& w) { return w.get() == ad; }));
            }
        }
        UntilDownloaded(center);
        Tick(center, 1);
    }
}

}  // namespace

namespace {

// The whole stack, networks included, gives the same results in the same frames on every
// run with the same settings: the networks' answers are released at deterministic frames.
TEST_F(ADCenterTest, SameSettingsSameResultsInTheSameFrames) {
    auto run = [&] {
        // Puts the networks back to their initial state, so the second run does not inherit
        // anything from the first.
        platform::AdNetworks::Reset();
        Networks("fill=0.6,latency=1.5,loaderror=0.1,earlyclose=0.3,length=3,seed=3");
        std::vector<std::tuple<int, int, R>> timeline;
        // The frame counter runs on between the two runs, so results are recorded relative to each
        // run's start.
        const int start = platform::Time::frameCount();
        {
            ADCenter center({});
            center.OnResult = [&](int rule, R r) {
                timeline.emplace_back(platform::Time::frameCount() - start, rule, r);
            };
            for (int i = 0; i < 16; ++i) {
                // Rule 1 has no cooldown and gets five of the sixteen plays, at i = 2, 5, 8, 11
                // and 14. Rule 0 waits 30 s and plays come 7 s apart, so it can start at i = 0, 6
                // and 12, which are 42 s apart. Together that makes the eight results expected
                // below as a minimum.
                center.Play(i % 3 == 2 ? 1 : 0);
                Tick(center, 7, 0.05f);
            }
        }
        return timeline;
    };
    auto first = run();
    EXPECT_GE(first.size(), 8u);
    EXPECT_EQ(first, run());
}

}  // namespace
