#pragma once
// Headless bot matches: plays whole matches through the real screens and match code, one
// after the other, pressing the hall's start button, closing the boost window, letting the
// autopilot steer every ball and pressing continue on the finish screen (which pays the
// gold), and writes a JSON report of each.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"

namespace Korvo::Rondafel {

class BallGameManage;

class BotMatchRunner : public platform::Component {
public:
    struct Options {
        bool enabled = false;
        int matches = 1;
        uint32_t seed = 0;
        std::string report;
    };
    static Options& options();

    // A match not decided after this much game time ends as a timeout.
    static constexpr float kTimeoutSeconds = 600;

    void Start() override;
    void OnDestroy() override;

    // The report so far (the finished file's content).
    const nlohmann::ordered_json& report() const { return report_; }

private:
    static constexpr const char* kStartButton = "Canvas/**/UIBallHall/gameStartBtn";
    static constexpr const char* kCloseBoosts = "Canvas/**/UIAdditionAttribute/**/closeBtn";
    static constexpr const char* kContinueButton = "Canvas/**/UIBallFinish/**/continueBtn";
    static constexpr const char* kBackButton = "Canvas/**/UIBallGame/backBtn";
    static constexpr int kPressWaitFrames = 600;

    platform::Routine Run();
    static bool Shown(const char* path);
    static bool Touchable(const char* path);
    platform::Routine Press(const char* path, bool& pressed);
    nlohmann::ordered_json Balls(BallGameManage& manage) const;
    bool WriteReport() const;

    nlohmann::ordered_json report_;
    nlohmann::ordered_json decision_;  // the match's entries taken at the decision
    // The statistics outlet the run wraps, given back when it ends.
    std::function<void(const std::array<std::string, 6>&)> previousDraw_;
};

}  // namespace Korvo::Rondafel
