/*
 * Checks how XDebug filters lines by key bits and puts the key's name in front, and what
 * LogHelper::Init turns on. The fixture collects lines through a platform::Log listener. Active
 * keys and names are static, so it saves and resets them before each test and restores them
 * afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = XDebug::curState;
        savedNames_ = XDebug::keyDic;
        XDebug::keyDic.clear();
        XDebug::SetLogActive(0);
        platform::Log::SetEchoInfo(false);
        token_ = platform::Log::AddListener(
            [this](const std::string& m, const std::string&, platform::LogType t) { lines.push_back({m, t}); });
    }
    void TearDown() override {
        // The listener captures `this`, so it has to go before the fixture is destroyed.
        platform::Log::RemoveListener(token_);
        XDebug::curState = saved_;
        XDebug::keyDic = savedNames_;
    }
    struct Line {
        std::string text;
        platform::LogType type;
    };
    std::vector<Line> lines;

private:
    uint32_t saved_ = 0;
    std::unordered_map<uint32_t, std::string> savedNames_;
    int token_ = 0;
};

TEST_F(LogTest, NothingIsLoggedUntilInitThenEveryKeyIs) {
    XDebug::Log("early", LogHelper::SYS);
    EXPECT_TRUE(lines.empty());
    LogHelper::Init();
    XDebug::LogError("NO GameSetting:Rondafel", LogHelper::SYS);
    // This key is active but has no registered name, hence "[NoName]" below.
    XDebug::Log("audio", LogHelper::HIGHBIT);
    XDebug::LogWarning(42, LogHelper::RWJ);
    XDebug::Log("never", LogHelper::NOLOG);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "[sys]NO GameSetting:Rondafel");
    EXPECT_EQ(lines[0].type, platform::LogType::Error);
    EXPECT_EQ(lines[1].text, "[NoName]audio");
    EXPECT_EQ(lines[2].text, "[rwj]42");
    EXPECT_EQ(lines[2].type, platform::LogType::Warning);
}

TEST_F(LogTest, KeyNamesAreExactAndMasksAreNotSplit) {
    LogHelper::Init();
    EXPECT_EQ(XDebug::Key2Name(LogHelper::Net), "net");
    EXPECT_EQ(XDebug::Key2Name(LogHelper::Net | LogHelper::SYS), "NoName");
    // This replaces the mask that Init set, so RWK is off again.
    XDebug::SetLogActive(LogHelper::TVQ);
    EXPECT_TRUE(XDebug::Active(LogHelper::RWJ));  // shares the TVQ bit
    EXPECT_FALSE(XDebug::Active(LogHelper::RWK));
    EXPECT_FALSE(XDebug::Active(0));
}

TEST_F(LogTest, FormattedLinesPutTheKeyBeforeTheFormat) {
    LogHelper::Init();
    XDebug::LogFormat(LogHelper::Net, "channel {0} closed: {1}", 7, "reset");
    XDebug::LogErrorFormat(LogHelper::TVQ, "{0}", "bad");
    // Braces in a name must survive: formatting prefix and text as one string would take {b} for a
    // placeholder.
    XDebug::AddKeyInfo(0x100, "a{b}");
    XDebug::LogFormat(0x100, "x={0}", 1);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "[net]channel 7 closed: reset");
    EXPECT_EQ(lines[1].text, "[tvq]bad");
    EXPECT_EQ(lines[1].type, platform::LogType::Error);
    EXPECT_EQ(lines[2].text, "[a{b}]x=1");
}

TEST_F(LogTest, ReleasingWithoutASinkDoesNothing) {
    XDebug::SafeReleaseWriteOut();
    LogHelper::OnGameOver();
    EXPECT_FALSE(XDebug::HasWriteOut());
}

}  // namespace
