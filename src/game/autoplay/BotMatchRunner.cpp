#include "game/autoplay/BotMatchRunner.h"

#include <algorithm>
#include <cmath>

#include "game/GameMainBall.h"
#include "game/arena/ArenaOutlets.h"
#include "game/arena/BallData.h"
#include "game/arena/BallDataSystem.h"
#include "game/arena/BallGameManage.h"
#include "game/arena/BallGameScene.h"
#include "game/arena/BallInput.h"
#include "game/arena/ai/BallAI.h"
#include "game/progression/BallPlayerPrefsManage.h"
#include "platform/app/Application.h"
#include "platform/app/ScriptRunner.h"
#include "platform/assets/Content.h"
#include "platform/core/AtomicFile.h"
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
    return std::round(static_cast<double>(v) * 1e4) / 1e4;
}
int Living(BallGameManage& manage) {
    int n = 0;
    for (auto& [seat, ref] : manage.ballInputDict)
        if (ref && ref->dataSystem && !ref->dataSystem->isDead) ++n;
    return n;
}

// The player's camera moves on to the best-ranked living ball once the player's is out.
void FollowLeader(BallGameManage& manage) {
    BallInput* self = manage.selfBallInput.get();
    if (!self || !self->camera || !self->dataSystem->isDead) return;
    BallInput* leader = nullptr;
    for (auto& [seat, ref] : manage.ballInputDict) {
        BallInput* b = ref.get();
        if (b && b->dataSystem && !b->dataSystem->isDead &&
            (!leader || b->dataSystem->ranking < leader->dataSystem->ranking))
            leader = b;
    }
    if (!leader) return;
    platform::Transform* cam = self->camera->transform();
    platform::Vec3 to = leader->transform()->position() - self->cameraOffset;
    cam->set_position(
        platform::Vec3::Lerp(cam->position(), to, std::min(platform::Time::deltaTime() * 3, 1.0f)));
}
}  // namespace

BotMatchRunner::Options& BotMatchRunner::options() {
    static Options o;
    return o;
}

int BotMatchRunner::MapVariants() {
    auto file = platform::Content::Resolve("Games/Rondafel/Prefabs/BallGameScene", {".json"});
    auto prefab = file ? platform::Content::ReadJson(*file) : std::nullopt;
    if (!prefab || !prefab->is_object()) return -1;
    const nlohmann::json components =
        prefab->value(nlohmann::json::json_pointer("/template/components"), nlohmann::json());
    if (!components.is_array()) return -1;
    for (const nlohmann::json& c : components)
        if (c.contains("sceneObjs") && c["sceneObjs"].is_array())
            return static_cast<int>(c["sceneObjs"].size());
    return -1;
}

namespace {
int runnersStarted = 0;
}  // namespace

// A bot run whose arena module never comes (a module that fails to start, a damaged
// scene) would wait for its hall forever: past the bound it ends with an error.
void BotMatchRunner::WatchStart() {
    platform::Engine::AddInstaller([](platform::Engine& e) {
        const int startedBefore = runnersStarted;
        e.AddHook(platform::FramePhase::Update, [startedBefore] {
            if (runnersStarted == startedBefore &&
                platform::Time::timeAsDouble() > kScreenWaitSeconds &&
                !platform::Application::isQuitting())
                Stuck("the arena module did not start");
        });
    });
}

void BotMatchRunner::Stuck(const std::string& what) {
    platform::Log::Error("bot matches: " + what + " within " +
                         std::to_string(static_cast<int>(kScreenWaitSeconds)) +
                         " s of game time; the run cannot go on");
    platform::Application::Quit(platform::Application::kExitStuck);
}

void BotMatchRunner::Start() {
    hub_ = FindBallGameManage();
    BallGameManage* hub = hub_.get();
    if (!hub) return;  // Run() says so and ends the run
    hub->steerPlayer = !options().idle;
    ArenaOutlets& out = hub->outlets;
    previousDraw_ = out.sendGamePublicDraw;
    out.sendGamePublicDraw = [this,
                              previous = previousDraw_](const std::array<std::string, 6>& params) {
        if (previous) previous(params);
        BallGameManage* manage = hub_.get();
        if (!manage || !manage->selfBallInput) return;
        BallDataSystem& self = *manage->selfBallInput->dataSystem;
        decision_ = nlohmann::ordered_json::object();
        decision_["outcome"] = self.ranking == 1 ? "win" : "lose";
        decision_["rank"] = self.ranking;
        decision_["kills"] = self.killNum;
        decision_["skinGoldAddition"] = self.skinGoldAddition;
        decision_["addGoldNum"] = Round4(self.addGoldNum);
        decision_["balls"] = Balls(*manage);
        // The match clock runs from the start signal while the player's ball lives: at the
        // player's fall it is the survival; a player left alone on the arena survived the
        // whole match.
        if (options().idle) decision_["idleSurvivalSeconds"] = Round4(manage->TotalSeconds);
    };
    observer_ = AdGate::Observe([this](const AdGate::PlayNote& note) { OnAdvert(note); });
    ++runnersStarted;
    run_ = StartRoutine(Run());
}

void BotMatchRunner::Update() {
    // The routine's exception is logged where it ran; the run cannot go on without it.
    if (stopped_ || !run_.failed()) return;
    stopped_ = true;
    platform::Log::Error("bot matches: the bot player stopped on an error; the run cannot go on");
    platform::Application::Quit(platform::Application::kExitStuck);
}

void BotMatchRunner::OnDestroy() {
    if (BallGameManage* hub = hub_.get()) {
        hub->steerPlayer = false;
        hub->outlets.sendGamePublicDraw = previousDraw_;
    }
    AdGate::StopObserving(observer_);
}

// The report's entry of one advert: {"rule": 0, "network": "admob", "kind": "rewardedVideo",
// "result": "Success"}, with the names the ad center gives; "result" is null for an advert
// still running when the run ended.
void BotMatchRunner::OnAdvert(const AdGate::PlayNote& note) {
    const char* kind = LumBasic::AD::ADTypeName(note.kind);
    if (!note.result) {
        if (adverts_.size() <= match_) adverts_.resize(match_ + 1, nlohmann::ordered_json::array());
        adverts_[match_].push_back(
            {{"rule", note.rule}, {"network", note.network}, {"kind", kind}, {"result", nullptr}});
        running_.emplace_back(match_, adverts_[match_].size() - 1);
        return;
    }
    // A result ends the oldest running advert of its rule and unit.
    for (auto it = running_.begin(); it != running_.end(); ++it) {
        nlohmann::ordered_json& a = adverts_[it->first][it->second];
        if (a["rule"] == note.rule && a["network"] == note.network && a["kind"] == kind) {
            a["result"] = LumBasic::AD::ADBase::ResultName(*note.result);
            running_.erase(it);
            return;
        }
    }
}

nlohmann::ordered_json BotMatchRunner::Balls(BallGameManage& manage) const {
    nlohmann::ordered_json balls = nlohmann::ordered_json::array();
    for (auto& [seat, ref] : manage.ballInputDict) {
        BallInput* b = ref.get();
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
    if (o.map >= 0) {
        data->isLockMap = true;
        data->_map = o.map;
    }
    report_["matches"] = nlohmann::ordered_json::array();
    report_["goldBefore"] = prefs->Gold();

    for (int match = 0; match < o.matches; ++match) {
        match_ = static_cast<size_t>(match);
        decision_ = nullptr;
        int forceBefore = prefs->playerAdditionalForce();
        int firstFrame = platform::Time::frameCount();
        // The hall's start button, then the boost window closed without buying (or left
        // through its video): the ready-go releases the match.
        bool pressed = false;
        co_await Press(kStartButton, pressed);
        if (pressed && o.takeVideos) {
            co_await WaitTouchable(kCloseBoosts);
            co_await TakeVideo(kBoostVideo);
        }
        if (pressed && (!o.takeVideos || Shown(kCloseBoosts)))
            co_await Press(kCloseBoosts, pressed);
        if (!pressed) co_return;
        BallGameScene* scene = manage->gameScene();
        if (!scene || !manage->selfBallInput) {
            platform::Log::Error("bot matches: the match could not be set up");
            platform::Application::Quit(platform::Application::kExitUsage);
            co_return;
        }
        if (o.map >= 0 && scene->mapSub != o.map) {
            platform::Log::Error("bot matches: the arena has no map " + std::to_string(o.map));
            platform::Application::Quit(platform::Application::kExitUsage);
            co_return;
        }
        if (o.dumpAi) aiDump_.Begin(*manage);
        double released = platform::Time::timeAsDouble() + BallGameManage::kReadyGoSeconds;
        bool timedOut = false;
        while (!Shown(kContinueButton)) {
            co_await platform::Wait::NextFrame();
            if (platform::Time::timeAsDouble() - released >= kTimeoutSeconds + kScreenWaitSeconds) {
                Stuck("the finish screen did not come");
                co_return;
            }
            if (o.dumpAi) aiDump_.Observe(*manage, platform::Time::timeAsDouble() - released);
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
            entry["outcome"] = "timeout";
            entry["rank"] = self.ranking;
            entry["kills"] = self.killNum;
            entry["skinGoldAddition"] = self.skinGoldAddition;
            entry["addGoldNum"] = 0;
            if (o.idle) entry["idleSurvivalSeconds"] = Round4(manage->TotalSeconds);
        } else {
            for (auto& [key, value] : decision_.items())
                if (key != "balls") entry[key] = value;
        }
        entry["forceBefore"] = forceBefore;
        entry["forceAfter"] = prefs->playerAdditionalForce();
        entry["seconds"] = Round4(manage->TotalSeconds);
        entry["balls"] = timedOut ? Balls(*manage) : decision_["balls"];
        if (o.dumpAi) entry["ai"] = aiDump_.Take();

        // In the window the match is a show: it plays on after the player's decision until
        // one ball is left, the camera following the leader once the player's ball is out,
        // and the end stays on screen a moment before continue takes the arena away.
        if (!platform::Application::isHeadless()) {
            double giveUp = platform::Time::timeAsDouble() + kShowMaxSeconds;
            while (!manage->isPause && Living(*manage) > 1 &&
                   platform::Time::timeAsDouble() < giveUp) {
                FollowLeader(*manage);
                co_await platform::Wait::NextFrame();
            }
            for (double end = platform::Time::timeAsDouble() + kShowEndSeconds;
                 platform::Time::timeAsDouble() < end;) {
                FollowLeader(*manage);
                co_await platform::Wait::NextFrame();
            }
        }
        // Continue on the finish screen pays the gold (a watched video there triples it and
        // continues by itself); a match that timed out is left through the in-match back
        // button. Both return to the hall.
        int goldBefore = prefs->Gold();
        if (!timedOut && o.takeVideos) co_await TakeVideo(kFinishVideo);
        if (timedOut || Shown(kContinueButton)) {
            co_await Press(timedOut ? kBackButton : kContinueButton, pressed);
            if (!pressed) co_return;
        }
        entry["paid"] = static_cast<long long>(prefs->Gold()) - goldBefore;
        // A free-trial offer after a loss is taken by video or turned down.
        if (o.takeVideos) co_await TakeVideo(kTrialVideo);
        if (Shown(kCloseTrial)) {
            co_await Press(kCloseTrial, pressed);
            if (!pressed) co_return;
        }
        entry["frames"] = platform::Time::frameCount() - firstFrame;
        report_["matches"].push_back(std::move(entry));
        platform::Log::Info("bot match " + std::to_string(match + 1) + " of " +
                            std::to_string(o.matches) + ": " +
                            report_["matches"].back()["outcome"].get<std::string>());
    }
    co_await AdvertsOver();
    for (size_t m = 0; m < report_["matches"].size(); ++m)
        report_["matches"][m]["adverts"] =
            m < adverts_.size() ? adverts_[m] : nlohmann::ordered_json::array();
    report_["goldAfter"] = prefs->Gold();
    if (o.idle) report_["idleSurvivalMedianSeconds"] = IdleSurvivalMedian();
    platform::Application::Quit(WriteReport() ? platform::Application::kExitOk
                                              : platform::Application::kExitUsage);
}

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
    return hit.gameObject &&
           (hit.gameObject == g || hit.gameObject->transform()->IsChildOf(g->transform()));
}

// Waits (ten seconds at most) for the button to be touchable.
platform::Routine BotMatchRunner::WaitTouchable(const char* path) {
    for (int i = 0; i < kPressWaitFrames && !Touchable(path); ++i)
        co_await platform::Wait::NextFrame();
}

// Waits for the button, presses it as a touch does, and lets the frame that handles the
// press run. A button that never shows, or is covered, ends the run with the script exit
// code and a message naming it.
platform::Routine BotMatchRunner::Press(const char* path, bool& pressed) {
    pressed = false;
    co_await WaitTouchable(path);
    platform::ScriptRunner click("bot matches", {{0, "click", {path}, path, {}}});
    click.Step();
    if (!click.finished()) co_return;
    co_await platform::Wait::NextFrame();
    co_await platform::Wait::NextFrame();
    pressed = true;
}

// Presses a video button the screen shows and waits for the advert it started (if the
// rule was not cooling down) to report, and for the screens to act on the result.
platform::Routine BotMatchRunner::TakeVideo(const char* path) {
    if (!Shown(path)) co_return;
    bool pressed = false;
    co_await Press(path, pressed);
    co_await AdvertsOver();
    co_await platform::Wait::NextFrame();
}

platform::Routine BotMatchRunner::AdvertsOver() {
    double giveUp = platform::Time::timeAsDouble() + kAdvertWaitSeconds;
    while (!running_.empty() && platform::Time::timeAsDouble() < giveUp)
        co_await platform::Wait::NextFrame();
}

double BotMatchRunner::IdleSurvivalMedian() const {
    std::vector<double> seconds;
    for (const auto& m : report_["matches"])
        if (m.contains("idleSurvivalSeconds")) seconds.push_back(m["idleSurvivalSeconds"]);
    if (seconds.empty()) return 0;
    std::sort(seconds.begin(), seconds.end());
    size_t n = seconds.size();
    return Round4(
        static_cast<float>(n % 2 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2));
}

bool BotMatchRunner::WriteReport() const {
    const std::string& file = options().report;
    if (file.empty()) return true;
    std::string error;
    if (!platform::WriteFileAtomically(
            file,
            report_.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n',
            error)) {
        platform::Log::Error("bot matches: " + error);
        return false;
    }
    return true;
}

}  // namespace Korvo::Rondafel
