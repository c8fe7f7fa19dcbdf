#include "shell/GameCenter.h"

#include <fmt/format.h>

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"
#include "platform/app/Application.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/SceneManager.h"
#include "platform/assets/Template.h"
#include "shell/Const.h"
#include "shell/GameSetting.h"
#include "shell/KRMain.h"
#include "shell/LoadWindow.h"

namespace Korvo::Main {

using platform::Wait::EndOfFrame;
using platform::Wait::NextFrame;
using platform::Wait::Seconds;

GameCenter::GameCenter() {
    auto* tpl = platform::Resources::Load<platform::Template>("LoadWindow");
    if (!tpl) {
        XDebug::LogError("NO LoadWindow resource", LogHelper::SYS);
        return;
    }
    platform::GameObject* obj = platform::Instantiate(*tpl);
    if (!obj) return;
    obj->transform()->set_position({10000, 10000, 0});
    obj->DontDestroyOnLoad();
    obj->SetActive(false);
    loadWin_ = obj->GetComponentInChildren<LoadWindow>(true);
}

GameCenter::~GameCenter() = default;

LoadWindow* GameCenter::loadWin() const {
    return loadWin_.get();
}

void GameCenter::LoadGameOver() {
    if (LoadWindow* w = loadWin_.get()) w->SetActive(false);
}

void GameCenter::SwitchGame(const std::string& game) {
    if (CurSetting && CurSetting->GameName == game) return;
    KRMain::Instance->StartRoutine(SwitchRoutine(game));
}

platform::Routine GameCenter::SwitchRoutine(std::string game) {
    if (!setasset.empty() && assets_) {
        assets_->Release(setasset);
        setasset.clear();
    }
    auto group = std::make_unique<platform::AssetGroup>(game);
    group->DontDestroyOnLoad();
    std::string settingPath = fmt::format(fmt::runtime(Const::SettingPathFormat), game);
    const GameSetting* loaded = group->Load<GameSetting>(settingPath);
    setasset = settingPath;
    if (!loaded) {
        XDebug::LogError("NO GameSetting:" + game, LogHelper::SYS);
        if (!CurSetting) CannotStart(game);
    } else {
        // The current setting is a copy the switcher owns: the loaded record goes with its
        // asset group, while the setting stays in force past a later failed switch.
        auto copy = std::make_unique<GameSetting>();
        copy->GameName = game;
        copy->ScreenOrientation = loaded->ScreenOrientation;
        copy->LoadingImge = loaded->LoadingImge;
        current_ = std::move(copy);
        CurSetting = current_.get();
        CurSetting->Do();
        if (!CurSetting->LoadingImge.empty()) {
            if (LoadWindow* w = loadWin_.get()) {
                w->SetActive(true);
                bool portrait =
                    CurSetting->ScreenOrientation == GameSetting::ScreenOrientationEx::Portrait;
                w->SetImgae(CurSetting->LoadingImge,
                            portrait ? platform::Vec2{0, 132} : platform::Vec2{0, 0});
            }
        }
    }
    co_await NextFrame();

    // The old module's scene stands until the new one has loaded, and its windows give their
    // assets back to the old group as they go: that group is freed only after them.
    std::unique_ptr<platform::AssetGroup> previous = std::move(assets_);
    assets_ = std::move(group);
    if (!CurSetting) co_return;

    std::string scenePath = fmt::format(fmt::runtime(Const::ScenePathFormat), CurSetting->GameName);
    auto bundle = assets_->LoadSceneBundleAsync(scenePath);
    co_await Seconds(0.5f);
    std::string sceneName = fmt::format(fmt::runtime(Const::SceneNameFormat), CurSetting->GameName);
    bool sceneLoaded = true;
    if (!bundle) {
        sceneLoaded = platform::SceneManager::LoadScene(sceneName);
        co_await EndOfFrame();
    } else {
        while (!bundle->isDone())
            co_await NextFrame();
        auto load = platform::SceneManager::LoadSceneAsync(sceneName);
        co_await Seconds(0.5f);
        while (!load->isDone())
            co_await NextFrame();
        sceneLoaded = !load->failed();
        co_await EndOfFrame();
    }
    if (!sceneLoaded) CannotStart(game);
    LoadGameOver();
    if (previous) {
        co_await NextFrame();
        previous.reset();
    }
}

// In the window the player sees the module missing and can quit; a headless run has no
// one to do so and would wait forever, so it ends with an error.
void GameCenter::CannotStart(const std::string& game) {
    XDebug::LogError("the module " + game + " cannot start", LogHelper::SYS);
    if (platform::Application::isHeadless())
        platform::Application::Quit(platform::Application::kExitStuck);
}

}  // namespace Korvo::Main
