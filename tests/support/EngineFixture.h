#pragma once
// A live engine for tests: a fresh world, the clock set to a known date, frames advanced
// by a fixed step, a temporary data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"

namespace testing_support {

// A fresh temporary folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs one frame of `dt` seconds (the headless default step unless given).
    void Frame(float dt = 1.0f / 60.0f);
    void Frames(int n, float dt = 1.0f / 60.0f);
    // Runs frames until `seconds` of game time have passed (the time scale must not be 0).
    void Advance(float seconds, float dt = 1.0f / 60.0f);

    platform::Engine& engine() { return *engine_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    static platform::DateTime StartDate() { return platform::DateTime::FromParts(2026, 12, 22, 10, 0, 0); }

private:
    std::unique_ptr<platform::Engine> engine_;
    std::unique_ptr<TempDir> dir_;
    std::filesystem::path dataDir_;
    double realtime_ = 0;
};

}  // namespace testing_support
