/*
 * Walks the game through its screens one state after the other, runs the UI lint on each, and
 * turns the findings into the exit code. Start launches the single routine Run, which opens a
 * screen through its handlers or the window manager, lets it come to rest with Settle, and passes
 * a state name to Look. Look gathers what the lint reports in findings_ and can save a screenshot.
 * The order matters: the hall's windows come first, then a match is started and paused, and the
 * finish and trial windows are opened over that paused match.
 */
#include "game/autoplay/UILintTour.h"

#include <cstdio>
#include <filesystem>

#include "framework/ui/UIMgr.h"
#include "game/arena/BallConst.h"
#include "game/arena/BallData.h"
#include "game/arena/BallDataSystem.h"
#include "game/arena/BallGameManage.h"
#include "game/arena/BallInput.h"
#include "game/screens/ScreenUtil.h"
#include "game/screens/UIBallHall.h"
#include "game/screens/UIHintText.h"
#include "game/screens/UiBallFreeTrial.h"
#include "game/screens/UiBallSetting.h"
#include "game/screens/progression/GifBoxBtnPanle.h"
#include "game/screens/progression/SignView.h"
#include "game/screens/progression/SkinInterfaceManage.h"
#include "game/screens/progression/UIAward.h"
#include "platform/app/Application.h"
#include "platform/app/ScriptRunner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UILint.h"

namespace Korvo::Rondafel {

// Built on the first call and shared by all callers. Look reads it anew for each state, so a
// folder has to be set before the first look to get every picture.
UILintTour::Options& UILintTour::options() {
    static Options o;
    return o;
}

void UILintTour::Start() {
    StartRoutine(Run());
}

platform::Routine UILintTour::Settle(float seconds) {
    co_await platform::Wait::Seconds(seconds);
}

// The state name labels the findings and is also the screenshot's file name, so each look needs
// its own name, made of characters a file name may hold; a repeated one would lead to the same
// path.
platform::Routine UILintTour::Look(const std::string& state) {
    // One frame for layouts and texts set this frame to be drawn as the player sees them.
    co_await platform::Wait::NextFrame();
    platform::UILint::Options lint;
    // Name tags and the coins of the gold animation follow the world, not the layout.
    lint.movingItems = {"UiNameCanvas", "UIAddGoldAnim", "GoldCoin"};
    const std::string size = std::to_string(platform::Screen::width()) + "x" +
                             std::to_string(platform::Screen::height());
    for (const std::string& f : platform::UILint::Check(lint)) {
        // On a 1280x720 screen a finding in the hall reads "1280x720 hall: ...", which keeps runs
        // at different sizes apart when their outputs are put together.
        findings_.push_back(size + " " + state + ": " + f);
        std::printf("ui-lint %s\n", findings_.back().c_str());
    }
    if (!options().shots.empty()) {
        std::filesystem::create_directories(options().shots);
        platform::RenderSystem::RequestScreenshot(
            (std::filesystem::path(options().shots) / (state + ".png")).string());
        // Holds the state for one more frame after the request, before Run goes on to change the
        // screen.
        co_await platform::Wait::NextFrame();
    }
}

// Invokes the click handlers directly, without a touch or a raycast, so something drawn over the
// button does not stop it. A missing button is logged and the tour goes on; it does not count as a
// finding.
void UILintTour::Press(const char* path) {
    platform::GameObject* g = platform::ScriptRunner::FindPath(path);
    auto* button = g ? g->GetComponent<platform::Button>() : nullptr;
    if (button)
        button->onClick.Invoke();
    else
        platform::Log::Error(std::string("ui-lint: no button at ") + path);
}

platform::Routine UILintTour::Run() {
    BallGameManage* m = FindBallGameManage();
    LumBasic::UI::UIMgr* mgr = WinMgr();
    co_await Settle(1.5f);
    // Looked up only after the wait, which gives the hall time to open.
    auto* hall = platform::GameObject::FindObjectOfType<UIBallHall>();
    if (!m || !mgr || !hall) {
        platform::Log::Error("ui-lint: the hall did not open");
        platform::Application::Quit(platform::Application::kExitUsage);
        co_return;
    }
    co_await Look("hall");
    // The gift-box button locked for a minute after a video award.
    hall->set_isForbiddenGiftBoxBtn(true);
    co_await Look("hall-giftbox-locked");
    hall->set_isForbiddenGiftBoxBtn(false);

    if (auto* setting = platform::GameObject::FindObjectOfType<UiBallSetting>();
        setting && setting->settingToggle) {
        setting->settingToggle->set_isOn(true);
        co_await Settle(1);
        co_await Look("settings");
        // Switched back and given a second to close, so that the panel does not stand in the
        // shop's states.
        setting->settingToggle->set_isOn(false);
        co_await Settle(1);
    }

    hall->OnSkinBtn();
    co_await Settle(0.5f);
    // The tabs are switched as a player switches them, so the tab shown lights up.
    if (auto* shop = platform::GameObject::FindObjectOfType<SkinInterfaceManage>()) {
        const std::pair<platform::Toggle*, const char*> tabs[] = {
            {shop->personToggle.get(), "shop-characters"},
            {shop->carToggle.get(), "shop-cars"},
            {shop->tailToggle.get(), "shop-trails"}};
        for (const auto& [tab, name] : tabs) {
            if (tab) tab->set_isOn(true);
            co_await Settle(0.3f);
            co_await Look(name);
        }
    }
    mgr->CreateUIByPath(BallConst::UIHintPanel, true);
    co_await Settle(0.5f);
    co_await Look("help");
    mgr->CloseAll(false);
    mgr->CreateUIByPath(BallConst::UIBallHall, true);
    co_await Settle(0.5f);
    // CloseAll came in between and the hall was created anew, so the pointer taken at the start
    // may no longer hold. Everything below uses this one.
    hall = platform::GameObject::FindObjectOfType<UIBallHall>();
    if (!hall) {
        platform::Log::Error("ui-lint: the hall did not open again");
        platform::Application::Quit(platform::Application::kExitUsage);
        co_return;
    }

    hall->OnSignInBtn();
    co_await Settle(0.5f);
    co_await Look("signin");
    if (auto* view = platform::GameObject::FindObjectOfType<SignView>()) {
        view->OnSignClick(view->signNum);
        co_await Settle(2);
        co_await Look("signin-signed");
    }
    if (auto* sign = mgr->GetUIByPath(BallConst::UISign_In)) sign->Close();
    co_await Settle(0.3f);

    if (hall->gifBoxBtnPanle) {
        // The same panel is initialised twice without being closed in between, once for each value
        // of the flag, and closed once after both looks.
        hall->gifBoxBtnPanle->Init(false, hall);
        co_await Settle(0.3f);
        co_await Look("giftbox-video");
        hall->gifBoxBtnPanle->Init(true, hall);
        co_await Settle(0.3f);
        co_await Look("giftbox-free");
        hall->gifBoxBtnPanle->OnCloseBtn();
    }
    // The award is drawn at random: opened again until each kind has been seen.
    bool seen[2] = {false, false};
    // A kind already seen costs one frame: draws of 0, 0, 1 are looked at on the first and third
    // try. After 400 tries the tour goes on, even if one kind never came.
    for (int tries = 0; tries < 400 && !(seen[0] && seen[1]); ++tries) {
        auto* award = mgr->CreateUIByPath<UIAward>(BallConst::UIAward, false);
        if (!award) break;
        award->Init(false);
        // Used as an index into seen, so it has to be 0 (gold) or 1 (trail).
        int kind = static_cast<int>(award->awardType);
        if (!seen[kind]) {
            seen[kind] = true;
            co_await Settle(0.4f);
            co_await Look(kind == 0 ? "award-gold" : "award-trail");
        }
        award->OnCloseBtn();
        co_await platform::Wait::NextFrame();
    }
    co_await Settle(1.5f);  // the coins of the gold award reach the hall

    for (auto kind :
         {UIHintText::HintTextEnum::GoldInsufficient, UIHintText::HintTextEnum::NewWorkError}) {
        UIHintText::Show(kind);
        co_await Settle(0.3f);
        co_await Look(kind == UIHintText::HintTextEnum::GoldInsufficient ? "hint-gold"
                                                                         : "hint-network");
        // Puts time between one hint and the next, and between the last hint and the loading
        // screen, so that their states do not run together.
        co_await Settle(2);
    }
    if (auto* loading = mgr->CreateUIByPath(BallConst::UIBallLoading, true)) {
        co_await Settle(0.3f);
        co_await Look("loading");
        if (auto* ui = loading->GetComponent<LumBasic::UI::UIBase>()) ui->Close();
    }

    hall->OnGameStartBtn();
    co_await Settle(0.6f);
    co_await Look("boosts");
    // Closing the boosts without buying lets the match begin; the three seconds after it let the
    // arena get under way before the look.
    Press("Canvas/**/UIAdditionAttribute/**/closeBtn");
    co_await Settle(3);
    co_await Look("match");
    // The match holds still from here on: its own end must not open windows over the tour's.
    m->isPause = true;

    BallInput* self = m->selfBallInput.get();
    if (self && self->dataSystem) {
        // The finish screen reads the player's record; both outcomes are shown on it.
        const struct {
            int ranking, kills;
            float gold;
            const char* name;
        } outcomes[] = {{1, 5, 260, "finish-won"}, {7, 1, 40, "finish-lost"}};
        for (const auto& o : outcomes) {
            // The record is filled before the window is created, because the window reads it. Rank
            // 1 stands for the win and rank 7 for the loss.
            self->dataSystem->ranking = o.ranking;
            self->dataSystem->killNum = o.kills;
            self->dataSystem->addGoldNum = o.gold;
            auto* finish = mgr->CreateUIByPath(BallConst::UIBallFinish, true);
            co_await Settle(0.5f);
            // With a video on offer the continue button fades in late, on the wall clock.
            platform::GameObject* cont =
                platform::ScriptRunner::FindPath("Canvas/**/UIBallFinish/**/continueBtn");
            auto* group = cont ? cont->GetComponentInParent<platform::CanvasGroup>(true) : nullptr;
            // Without a button or a canvas group there is nothing to wait for. Otherwise the wait
            // ends at full alpha or after 600 frames, about ten seconds at 60 frames a second, and
            // the look is taken either way.
            for (int i = 0; group && group->alpha() < 1 && i < 600; ++i)
                co_await platform::Wait::NextFrame();
            co_await Look(o.name);
            // Closed before the next outcome, or the second finish window would open over the
            // first.
            if (finish)
                if (auto* ui = finish->GetComponent<LumBasic::UI::UIBase>()) ui->Close();
            co_await platform::Wait::NextFrame();
        }
    }

    const std::pair<SkinSelectEnum, const char*> trials[] = {
        {SkinSelectEnum::Person, "trial-character"},
        {SkinSelectEnum::Car, "trial-car"},
        {SkinSelectEnum::Tail, "trial-trail"}};
    BallData* data = m->ballData();
    for (const auto& [kind, name] : trials) {
        if (!data) break;
        auto& levels = kind == SkinSelectEnum::Person ? data->PersonShopInfos
                       : kind == SkinSelectEnum::Car  ? data->CarShopInfos
                                                      : data->TailShopInfos;
        // The offer is the first item of the second level. A kind without one is passed over: with
        // a single car level, trial-car is left out and the loop goes on to trial-trail.
        if (levels.size() < 2 || levels[1].shopInfos.empty()) continue;
        auto* trial = mgr->CreateUIByPath<UiBallFreeTrial>(BallConst::UIFreeTrial, true);
        if (!trial) break;
        // Points into the match data's own list, which therefore must not change while the window
        // is open. Both fields are set before the first wait, so no frame passes between creating
        // the window and giving it its offer.
        trial->shopInfo = &levels[1].shopInfos[0];
        trial->skinSelectEnum = kind;
        co_await Settle(0.5f);
        co_await Look(name);
        Press("Canvas/**/UIFreeTrial/**/closeButton");
        co_await platform::Wait::NextFrame();
    }

    // A state that was passed over adds no finding, so a count of 0 speaks only for the states
    // reached. One finding or more gives exit code 1, while a hall that did not open has already
    // ended the run with kExitUsage.
    std::printf("ui-lint %dx%d: %zu finding(s)\n", platform::Screen::width(),
                platform::Screen::height(), findings_.size());
    platform::Application::Quit(findings_.empty() ? platform::Application::kExitOk : 1);
}

}  // namespace Korvo::Rondafel
