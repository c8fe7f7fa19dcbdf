#pragma once
// A live engine for framework tests, with frames of a chosen length and the log lines they
// produced.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "shell/LogHelper.h"
#include "shell/XDebug.h"

namespace rondafel_test {

class FrameworkTest : public ::testing::Test {
protected:
    FrameworkTest() {
        platform::Time::Reset();
        platform::Log::SetEchoInfo(false);
        LogHelper::Init();  // key names, every key on
        token_ = platform::Log::AddListener([this](const std::string& line, const std::string&,
                                                   platform::LogType) { lines.push_back(line); });
        engine = std::make_unique<platform::Engine>();
    }
    ~FrameworkTest() override {
        engine.reset();
        platform::Log::RemoveListener(token_);
    }

    // One frame of `dt` seconds (game and real time alike).
    void Frame(float dt = 1.0f / 60) {
        realtime_ += dt;
        platform::Time::BeginFrame(dt, realtime_);
        engine->RunFrame();
    }
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i)
            Frame(dt);
    }
    // Log lines containing `text`.
    int Logged(const std::string& text) const {
        int n = 0;
        for (auto& l : lines)
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }

    std::unique_ptr<platform::Engine> engine;
    std::vector<std::string> lines;

private:
    int token_ = 0;
    double realtime_ = 0;
};

}  // namespace rondafel_test
