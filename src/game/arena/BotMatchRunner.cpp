/*
 * Plays the matches in one coroutine and collects their results as JSON. Start wraps the
 * statistics outlet and launches Run, which goes from screen to screen through Press and waits
 * frame by frame for the finish screen. The wrapped outlet fills decision_ while Run is waiting,
 * and Run then copies it into that match's entry. The report is written once, after the last
 * match, so a run that stops early leaves no file. OnDestroy gives back the outlet and the
 * autopilot flag.
 */
#include "game/arena/BotMatchRunner.h"

#include <cmath>
#include <fstream>

#include "game/GameMainBall.h"
#include "game/arena/ArenaOutlets.h"
#include "game/arena/BallAutopilot.h"
#include "game/arena/BallData.h"
#include "game/arena/BallDataSystem.h"
#include "game/arena/BallGameManage.h"
#include "game/arena/BallGameScene.h"
#include "game/arena/BallInput.h"
#include "game/progression/BallPlayerPrefsManage.h"
#include "platform/app/Application.h"
#include "platform/app/ScriptRunner.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UIScene.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(BotMatchRunner);

namespace {
// Sizes and gold are floats; four decimals keep the report readable and stable.
double Round4(float v) {
    // Widening to double before scaling keeps float rounding out of the result: 1.23456 becomes
    // 12346 after rounding and 1.2346 in the report.
    return std::round(static_cast<double>(v) * 1e4) / 1e4;
}
}  // namespace

// One instance serves the whole process and is created at the first call. Run holds a reference to
// it, not a copy.
BotMatchRunner::Options& BotMatchRunner::options() {
    static Options o;
    return o;
}

void BotMatchRunner::Start() {
    BallAutopilot::steerPlayer = true;
    ArenaOutlets& out = ArenaOutlets::Get();
    previousDraw_ = out.sendGamePublicDraw;
    // The wrapper calls the earlier handler first, so that one still gets its parameters. It
    // captures this, which is why OnDestroy must take it out before the component is gone.
    out.sendGamePublicDraw = [this,
                              previous = previousDraw_](const std::array<std::string, 6>& params) {
        if (previous) previous(params);
        BallGameManage* manage = FindBallGameManage();
        if (!manage || !manage->selfBallInput) return;
        BallDataSystem& self = *manage->selfBallInput->dataSystem;
        decision_ = nlohmann::ordered_json::object();
        decision_["outcome"] = self.ranking == 1 ? "win" : "lose";
        decision_["rank"] = self.ranking;
        decision_["kills"] = self.killNum;
        decision_["skinGoldAddition"] = self.skinGoldAddition;
        decision_["addGoldNum"] = Round4(self.addGoldNum);
        // The balls are recorded at the moment of the decision, so what happens to them before the
        // finish screen shows does not change the report.
        decision_["balls"] = Balls(*manage);
    };
    StartRoutine(Run());
}

void BotMatchRunner::OnDestroy() {
    BallAutopilot::steerPlayer = false;
    ArenaOutlets::Get().sendGamePublicDraw = previousDraw_;
}

nlohmann::ordered_json BotMatchRunner::Balls(BallGameManage& manage) const {
    nlohmann::ordered_json balls = nlohmann::ordered_json::array();
    for (auto& [seat, ref] : manage.ballInputDict) {
        BallInput* b = ref.get();
        // A seat whose ball is gone or has no data is skipped, so the list can be shorter than the
        // number of seats.
        if (!b || !b->dataSystem) continue;
        BallDataSystem& d = *b->dataSystem;
        balls.push_back({{"chairID", d.chairID},
                         {"name", d.selfName()},
                         {"diameter", Round4(d.diameter)},
                         {"killNum", d.killNum},
                         {"ranking", d.ranking},
                         {"isDead", d.isDead}});
    }
    return balls;
}

platform::Routine BotMatchRunner::Run() {
    const Options& o = options();
    BallGameManage* manage = FindBallGameManage();
    BallData* data = manage ? manage->ballData() : nullptr;
    if (!data) {
        platform::Log::Error("bot matches: the arena module has no match data");
        platform::Application::Quit(platform::Application::kExitUsage);
        co_return;
    }
    BallPlayerPrefsManage* prefs = manage->playerPrefsManage();
    report_ = nlohmann::ordered_json::object();
    report_["seed"] = o.seed;
    report_["tuning"] = {{"killGold", data->killGold},
                         {"rankingGold", data->rankingGold},
                         {"chairsNumber", data->chairsNumber}};
    report_["matches"] = nlohmann::ordered_json::array();
    report_["goldBefore"] = prefs->Gold();

    for (int match = 0; match < o.matches; ++match) {
        // Cleared for each match so that the result of the one before can never be taken for this
        // one.
        decision_ = nullptr;
        int forceBefore = prefs->playerAdditionalForce();
        int firstFrame = platform::Time::frameCount();
        // The hall's start button, then the boost window closed without buying: the
        // ready-go releases the match.
        bool pressed = false;
        co_await Press(kStartButton, pressed);
        if (pressed) co_await Press(kCloseBoosts, pressed);
        // Press has already reported the failure through the script runner, so Run just stops
        // here.
        if (!pressed) co_return;
        BallGameScene* scene = manage->gameScene();
        if (!scene || !manage->selfBallInput) {
            platform::Log::Error("bot matches: the match could not be set up");
            platform::Application::Quit(platform::Application::kExitUsage);
            co_return;
        }
        // The time limit counts from the end of the ready-go, not from the button press, so the
        // countdown does not use up match time.
        double released = platform::Time::timeAsDouble() + BallGameManage::kReadyGoSeconds;
        bool timedOut = false;
        while (!Shown(kContinueButton)) {
            co_await platform::Wait::NextFrame();
            // The limit applies only while isDetectionGameOver is set. Once it is clear, the loop
            // just waits for the continue button. On a timeout the flag is cleared here before the
            // match is left.
            if (manage->isDetectionGameOver &&
                platform::Time::timeAsDouble() - released >= kTimeoutSeconds) {
                timedOut = true;
                manage->isDetectionGameOver = false;
                break;
            }
        }
        BallDataSystem& self = *manage->selfBallInput->dataSystem;
        nlohmann::ordered_json entry;
        entry["map"] = scene->mapSub;
        entry["isWater"] = scene->isWater;
        if (timedOut) {
            // A timeout has no decision to copy, so rank and kills come from the player's ball as
            // it stands, and the gold is entered as 0.
            entry["outcome"] = "timeout";
            entry["rank"] = self.ranking;
            entry["kills"] = self.killNum;
            entry["skinGoldAddition"] = self.skinGoldAddition;
            entry["addGoldNum"] = 0;
        } else {
            // The balls are held back here and added further down, because ordered_json keeps
            // insertion order and the long list should close the match data.
            for (auto& [key, value] : decision_.items())
                if (key != "balls") entry[key] = value;
        }
        entry["forceBefore"] = forceBefore;
        entry["forceAfter"] = prefs->playerAdditionalForce();
        entry["seconds"] = Round4(manage->TotalSeconds);
        entry["balls"] = timedOut ? Balls(*manage) : decision_["balls"];
        // Continue on the finish screen pays the gold; a match that timed out is left
        // through the in-match back button. Both return to the hall.
        int goldBefore = prefs->Gold();
        co_await Press(timedOut ? kBackButton : kContinueButton, pressed);
        if (!pressed) co_return;
        // Paid is the change in saved gold across the press: 500 before and 590 after gives 90.
        // Press lets two frames pass before it returns, so the payment has to be booked within
        // them.
        entry["paid"] = prefs->Gold() - goldBefore;
        entry["frames"] = platform::Time::frameCount() - firstFrame;
        report_["matches"].push_back(std::move(entry));
        // The outcome is read back from the report because the entry has just been moved from.
        platform::Log::Info("bot match " + std::to_string(match + 1) + " of " +
                            std::to_string(o.matches) + ": " +
                            report_["matches"].back()["outcome"].get<std::string>());
    }
    report_["goldAfter"] = prefs->Gold();
    platform::Application::Quit(WriteReport() ? platform::Application::kExitOk
                                              : platform::Application::kExitUsage);
}

// Tests only that the object is active in the hierarchy; something may still cover it, which
// Touchable checks.
bool BotMatchRunner::Shown(const char* path) {
    platform::GameObject* g = platform::ScriptRunner::FindPath(path);
    return g && g->activeInHierarchy();
}

// Shown, and a touch at its centre reaches it (the loading picture has gone).
bool BotMatchRunner::Touchable(const char* path) {
    platform::GameObject* g = platform::ScriptRunner::FindPath(path);
    if (!g || !g->activeInHierarchy()) return false;
    platform::UIRect frame;
    if (!platform::UILayout::Compute(*g->transform(), frame)) return false;
    platform::RaycastResult hit =
        platform::UIScene::Raycast(platform::UILayout::ScreenRect(*g->transform()).center());
    // A hit on a child counts as well, since a label or icon inside the button can be what the ray
    // meets first.
    return hit.gameObject &&
           (hit.gameObject == g || hit.gameObject->transform()->IsChildOf(g->transform()));
}

// Waits (ten seconds at most) for the button to be touchable, presses it as a touch does, and
// lets the frame that handles the press run. A button that never shows, or is covered,
// ends the run with the script exit code and a message naming it.
platform::Routine BotMatchRunner::Press(const char* path, bool& pressed) {
    pressed = false;
    for (int i = 0; i < kPressWaitFrames && !Touchable(path); ++i)
        co_await platform::Wait::NextFrame();
    // The click is tried even when the wait ran out, so that the script runner itself reports the
    // missing or covered button. An unfinished step leaves pressed false, and Run stops on that.
    platform::ScriptRunner click("bot matches", {{0, "click", {path}, path}});
    click.Step();
    if (!click.finished()) co_return;
    co_await platform::Wait::NextFrame();
    co_await platform::Wait::NextFrame();
    pressed = true;
}

bool BotMatchRunner::WriteReport() const {
    const std::string& file = options().report;
    // Without a file name no report is wanted, which counts as success.
    if (file.empty()) return true;
    // Binary mode keeps line ends the same on each platform, and trunc replaces an earlier report.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << report_.dump(2) << '\n';
    // Closing flushes the buffer, so a failed write shows in the stream state tested next; a file
    // that could not be opened is caught by the same test.
    out.close();
    if (!out) {
        platform::Log::Error("bot matches: cannot write the report " + file);
        return false;
    }
    return true;
}

}  // namespace Korvo::Rondafel
