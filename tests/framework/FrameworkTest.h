#pragma once
// The engine fixture with every log key on and the log lines a test produced.
#include <string>
#include <vector>

#include "foundation/LogHelper.h"
#include "platform/core/Log.h"
#include "support/EngineFixture.h"

namespace rondafel_test {

class FrameworkTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LogHelper::Init();  // key names, every key on
        token_ = platform::Log::AddListener([this](const std::string& line, const std::string&,
                                                   platform::LogType) { lines.push_back(line); });
    }
    void TearDown() override {
        EngineFixture::TearDown();
        platform::Log::RemoveListener(token_);
    }

    // Log lines containing `text`.
    int Logged(const std::string& text) const {
        int n = 0;
        for (auto& l : lines)
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }

    std::vector<std::string> lines;

private:
    int token_ = 0;
};

}  // namespace rondafel_test
