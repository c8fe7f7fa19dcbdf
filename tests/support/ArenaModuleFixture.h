#pragma once
// The arena module running on a real settings store in a fresh data folder, with the
// local clock standing still until a test moves it. Restart() ends the process's engine
// and boots the shell again on the same store, as the next start of the game does.
#include <gtest/gtest.h>

#include <memory>

#include "game/arena/BallData.h"
#include "game/arena/BallGameManage.h"
#include "game/progression/BallPlayerPrefsManage.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "shell/KRMain.h"
#include "support/EngineFixture.h"

class ArenaModuleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetEchoInfo(false);
        std::string error;
        ASSERT_TRUE(platform::PlayerPrefs::Open((dir.path() / "settings.db").string(), error))
            << error;
        platform::Clock::SetFixed(platform::DateTime::FromParts(2026, 12, 22, 10, 0, 0));
        Boot();
    }
    void TearDown() override {
        engine.reset();
        platform::PlayerPrefs::Close();
        platform::Clock::UseSystem();
    }

    void Boot() {
        platform::Time::Reset();
        engine = std::make_unique<platform::Engine>();
        platform::GameObject::Create("KRMain")->AddComponent<Korvo::Main::KRMain>();
        double bootClock = 0;
        for (int frame = 0; frame < 300 && !Korvo::Rondafel::FindBallGameManage(); ++frame) {
            bootClock += 1.0 / 60;
            platform::Time::BeginFrame(1.0f / 60, bootClock);
            engine->RunFrame();
        }
        Korvo::Rondafel::BallGameManage* manage = Korvo::Rondafel::FindBallGameManage();
        ASSERT_TRUE(manage) << "the arena module did not start";
        prefs = manage->playerPrefsManage();
        data = manage->ballData();
        ASSERT_TRUE(prefs && data);
    }
    void Restart() {
        engine.reset();
        Boot();
    }
    // The running module's arena outlets (they go with its hub).
    Korvo::Rondafel::ArenaOutlets& outlets() {
        return Korvo::Rondafel::FindBallGameManage()->outlets;
    }
    // One frame of 1/60 s on the test's clock `t`.
    void Frame() {
        t += 1.0 / 60;
        platform::Time::BeginFrame(1.0f / 60, t);
        engine->RunFrame();
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    testing_support::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    Korvo::Rondafel::BallPlayerPrefsManage* prefs = nullptr;
    Korvo::Rondafel::BallData* data = nullptr;
    double t = 10;  // the test's game clock, past the boot's frames
};
