/*
 * Tests the script runner in three layers: turning text into commands, finding objects by path,
 * and playing commands against a live UI. The parser reports the first bad line by its number.
 * Playback works through Step, called once a frame from an engine hook, so a script moves on only
 * as frames pass.
 */
#include <gtest/gtest.h>

#include "platform/app/ScriptRunner.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

TEST(ScriptParseTest, MalformedLinesAreReportedWithTheirNumber) {
    // The limits come from the number types: 3e38 fits a float, whose largest value is about
    // 3.4e38, while 1e39 does not, and 1e400 overflows even a double.
    struct Case {
        const char* text;
        const char* error;  // "" when it parses
    } cases[] = {
        {"# comment\n\nwait 0.5\nclick Canvas/**/btn\nquit\n", ""},
        {"wait 1\njump 3\n", "2: unknown command \"jump\""},
        {"wait\n", "1: wait takes 1 argument(s)"},
        {"wait soon\n", "1: \"soon\" is not a valid number"},
        {"wait -1\n", "1: \"-1\" is not a valid number"},
        {"drag Canvas/stick 100 -40 0.5\n", ""},
        {"drag Canvas/stick 100 x 0.5\n", "1: \"x\" is not a valid number"},
        {"key W 1.5\ntext hello world\nscreenshot a.png\nexpect A/B\n", ""},
        {"expect\n", "1: expect takes 1 argument(s)"},
        // Each number is checked as what it is used as: finite, and a pointer offset a float.
        {"drag PATH 1e39 0 0\n", "1: \"1e39\" is not a valid number"},
        {"drag PATH 0 -1e39 0\n", "1: \"-1e39\" is not a valid number"},
        {"drag PATH 3e38 0 0\n", ""},
        {"wait nan\n", "1: \"nan\" is not a valid number"},
        {"wait inf\n", "1: \"inf\" is not a valid number"},
        {"key W 1e400\n", "1: \"1e400\" is not a valid number"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<ScriptRunner::Command> cmds;
        std::string error;
        bool ok = ScriptRunner::Parse(c.text, cmds, error);
        EXPECT_EQ(ok, std::string(c.error).empty());
        // The error text is compared only after a failure; on success the table's empty string
        // just marks the expected result.
        if (!ok) {
            EXPECT_EQ(error, c.error);
        }
    }
    std::vector<ScriptRunner::Command> cmds;
    std::string error;
    ASSERT_TRUE(ScriptRunner::Parse("text  two  words \n", cmds, error));
    // The spaces between the command and its text are dropped, but those inside and at the end
    // belong to the text and are kept.
    EXPECT_EQ(cmds[0].rest, "two  words ");
}

TEST(ScriptParseTest, AFolderIsNoScript) {
    testing_support::TempDir dir;
    std::string error;
    EXPECT_FALSE(ScriptRunner::Load(dir.path().string(), error));
    EXPECT_EQ(error, dir.path().string() + ": is a folder, not a script");
}

class ScriptRunnerTest : public testing_support::EngineFixture {};

TEST_F(ScriptRunnerTest, PathsMatchAnyDepthWithDoubleStars) {
    auto* canvas = GameObject::Create("Canvas");
    auto* main = GameObject::Create("Main", canvas->transform());
    auto* window = GameObject::Create(
        "UIBallHall", GameObject::Create("WindowUI", main->transform())->transform());
    auto* btn = GameObject::Create("gameStartBtn", window->transform());
    EXPECT_EQ(ScriptRunner::FindPath("Canvas/Main/WindowUI/UIBallHall/gameStartBtn"), btn);
    EXPECT_EQ(ScriptRunner::FindPath("Canvas/**/gameStartBtn"), btn);
    EXPECT_EQ(ScriptRunner::FindPath("**/UIBallHall/gameStartBtn"), btn);
    EXPECT_EQ(ScriptRunner::FindPath("Canvas/**/Main"), main);  // "**" may match nothing
    // Without stars each step of the path must be a direct child, and the button sits three levels
    // further down.
    EXPECT_EQ(ScriptRunner::FindPath("Canvas/gameStartBtn"), nullptr);
    EXPECT_EQ(ScriptRunner::FindPath("Canvas/**/missing"), nullptr);
    window->SetActive(false);
    EXPECT_EQ(ScriptRunner::FindPath("Canvas/**/gameStartBtn"), btn);  // found, though inactive
}

TEST_F(ScriptRunnerTest, ClicksGoThroughTheUiAndWaitsHoldTheScript) {
    auto* canvas = GameObject::Create("Canvas", nullptr, true);
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    auto* g = GameObject::Create("btn", canvas->transform(), true);
    // The cast works because the third argument of Create gives the object a RectTransform. The
    // size gives the click an area to land on.
    dynamic_cast<RectTransform*>(g->transform())->sizeDelta = {300, 120};
    g->AddComponent<Image>();
    int clicks = 0;
    g->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    std::vector<ScriptRunner::Command> cmds;
    std::string error;
    ASSERT_TRUE(
        ScriptRunner::Parse("click Canvas/btn\nwait 1\nclick Canvas/**/btn\n", cmds, error));
    ScriptRunner runner("s", cmds);
    // The hook runs in the input phase, so a click made by Step is handled within the same frame,
    // as the first check expects.
    int hook = engine().AddHook(
        FramePhase::Input, [&] { runner.Step(); }, -100);
    Frame();
    EXPECT_EQ(clicks, 1);
    Advance(0.5f);
    EXPECT_EQ(clicks, 1);
    // This brings the time since the first click to 1.1 seconds, just past the script's wait of 1.
    Advance(0.6f);
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(runner.finished());
    // The hook holds a reference to the local runner, so it has to be removed before the runner
    // goes out of scope.
    engine().RemoveHook(hook);
}

}  // namespace
