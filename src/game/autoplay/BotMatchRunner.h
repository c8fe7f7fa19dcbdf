#pragma once
// Bot matches: plays whole matches through the real screens and match code, one after the
// other, pressing the hall's start button, closing the boost window, letting the opponent
// AI steer every ball (the player's seat included) and pressing continue on the finish
// screen (which pays the gold), and writes a JSON report of each, with the adverts played
// during and after it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/autoplay/BotAiDump.h"
#include "game/screens/AdGate.h"
#include "platform/core/Component.h"

namespace Korvo::Rondafel {

class BallGameManage;

class BotMatchRunner : public platform::Component {
public:
    struct Options {
        int matches = 1;
        uint32_t seed = 0;
        std::string report;
        // Per ball and second of play: AI state, target seat and waypoint in the report.
        bool dumpAi = false;
        // Every match on this map variant; -1: the maps the match count chooses.
        int map = -1;
        // Take every rewarded video the screens on the way offer (the boost window, the
        // finish screen's triple gold, the free-trial offer) instead of passing them by.
        bool takeVideos = false;
        // The player's seat gets no steering at all, as a newcomer who never touches the
        // screen: each match reports how long the ball survived from the start signal.
        bool idle = false;
    };
    static Options& options();
    // The arena's number of map variants as its content lists them; -1 when unreadable.
    static int MapVariants();

    // A match not decided after this much game time ends as a timeout.
    static constexpr float kTimeoutSeconds = 600;
    // A windowed run shows the end of each match this long before the next begins.
    static constexpr float kShowEndSeconds = 2;
    // ... and plays on after the player's decision at most this long.
    static constexpr float kShowMaxSeconds = 60;
    // How long the bot waits for an advert it started to report.
    static constexpr float kAdvertWaitSeconds = 30;
    // The hall (the bot's first screen) must be up this long after the start of the run, and
    // the finish screen this long after a match's time-out: past either bound the run
    // cannot go on and ends with Application::kExitStuck.
    static constexpr float kScreenWaitSeconds = 60;

    // Ends the run: `what` did not happen within kScreenWaitSeconds.
    static void Stuck(const std::string& what);
    // Every engine from now on ends the run when no bot runner has started in it within
    // kScreenWaitSeconds.
    static void WatchStart();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The report so far (the finished file's content).
    const nlohmann::ordered_json& report() const { return report_; }

private:
    static constexpr const char* kStartButton = "Canvas/**/UIBallHall/gameStartBtn";
    static constexpr const char* kCloseBoosts = "Canvas/**/UIAdditionAttribute/**/closeBtn";
    static constexpr const char* kContinueButton = "Canvas/**/UIBallFinish/**/continueBtn";
    static constexpr const char* kBackButton = "Canvas/**/UIBallGame/backBtn";
    static constexpr const char* kCloseTrial = "Canvas/**/UIFreeTrial/**/closeButton";
    static constexpr const char* kBoostVideo = "Canvas/**/UIAdditionAttribute/**/videoBtn";
    static constexpr const char* kFinishVideo = "Canvas/**/UIBallFinish/**/videoBtn";
    static constexpr const char* kTrialVideo = "Canvas/**/UIFreeTrial/**/freeTrialButton";
    static constexpr int kPressWaitFrames = 600;

    platform::Routine Run();
    static bool Shown(const char* path);
    static bool Touchable(const char* path);
    platform::Routine WaitTouchable(const char* path);
    platform::Routine Press(const char* path, bool& pressed);
    platform::Routine TakeVideo(const char* path);
    platform::Routine AdvertsOver();
    void OnAdvert(const AdGate::PlayNote& note);
    nlohmann::ordered_json Balls(BallGameManage& manage) const;
    double IdleSurvivalMedian() const;
    bool WriteReport() const;

    nlohmann::ordered_json report_;
    nlohmann::ordered_json decision_;  // the match's entries taken at the decision
    BotAiDump aiDump_;
    // The hub of the module the run plays, and its statistics outlet the run wraps, given
    // back when the run ends.
    platform::Ref<BallGameManage> hub_;
    std::function<void(const std::array<std::string, 6>&)> previousDraw_;
    // The adverts of each match started (started during it or after it, until the next
    // one starts), and those still running as (match, index) into them.
    std::vector<nlohmann::ordered_json> adverts_;
    std::vector<std::pair<size_t, size_t>> running_;
    size_t match_ = 0;
    int observer_ = 0;
    platform::RoutineHandle run_;
    bool stopped_ = false;
};

}  // namespace Korvo::Rondafel
