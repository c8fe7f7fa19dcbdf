/*
 * Gives each test a new engine and folder, with time, date and random numbers set to fixed
 * starting values. Frame() is the single place where time moves; Frames() and Advance() repeat it.
 */
#include "support/EngineFixture.h"

#include <random>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace testing_support {

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("rondafel-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // Takes the error code overload, so a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void EngineFixture::SetUp() {
    platform::Log::SetEchoInfo(false);
    platform::Time::Reset();
    // Every test draws the same numbers on every run, as a seeded headless run does.
    platform::Random::InitState(20261225);
    platform::Clock::SetFixed(StartDate());
    platform::Clock::SetUtcOffset(platform::TimeSpan{});
    engine_ = std::make_unique<platform::Engine>();
    dir_ = std::make_unique<TempDir>();
    dataDir_ = dir_->path();
}

void EngineFixture::TearDown() {
    // The engine goes first, while its data folder still exists.
    engine_.reset();
    dir_.reset();
    platform::Clock::UseSystem();
    platform::Time::Reset();
}

void EngineFixture::Frame(float dt) {
    realtime_ += dt;
    // Date, real time and game time all move before the engine runs, so code in the frame sees
    // them agree.
    platform::Clock::Advance(platform::TimeSpan::FromSeconds(dt));
    platform::Time::BeginFrame(dt, realtime_);
    engine_->RunFrame();
}

void EngineFixture::Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) Frame(dt);
}

void EngineFixture::Advance(float seconds, float dt) {
    // The microsecond taken off absorbs rounding in the summed steps, which could otherwise cost
    // an extra frame.
    double end = platform::Time::timeAsDouble() + seconds - 1e-6;
    while (platform::Time::timeAsDouble() < end) Frame(dt);
}

}  // namespace testing_support
