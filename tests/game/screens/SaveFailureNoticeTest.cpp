/*
 * Checks that the player is told when progress cannot be written to disk. The test makes the
 * store's writes fail through the process's file size limit, changes the gold, and follows the
 * notice: shown once, repeated after kRepeatSeconds while the data is still unsaved, and silent
 * after a retry has succeeded. Time is moved by adding to the fixture's t, and the frames run
 * afterwards let the notice and the store react.
 */
#include "game/screens/SaveFailureNotice.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>

#include "framework/ui/UIMgr.h"
#include "game/arena/BallConst.h"
#include "game/screens/ScreenUtil.h"
#include "game/screens/UIHintText.h"
#include "platform/ui/Text.h"
#include "support/ArenaModuleFixture.h"

using namespace Korvo::Rondafel;

namespace {

class SaveFailureNoticeTest : public ArenaModuleFixture {
protected:
    UIHintText* Hint() {
        return dynamic_cast<UIHintText*>(WinMgr()->GetUIByPath(BallConst::UIHintText));
    }
    // The file size limit stands in for a full disk.
    void FillDisk(bool full) {
        // By default the system ends a process that writes past the limit; with the signal ignored
        // the write fails with an error instead, which the store can handle.
        signal(SIGXFSZ, full ? SIG_IGN : SIG_DFL);
        if (full) {
            // Kept so that the limit can be put back, as it applies to the whole test process.
            getrlimit(RLIMIT_FSIZE, &old);
            rlimit limit = old;
            std::error_code ec;
            auto file = dir.path() / "settings.db";
            limit.rlim_cur = std::max(std::filesystem::file_size(file, ec),
                                      std::filesystem::file_size(file.string() + "-wal", ec));
            setrlimit(RLIMIT_FSIZE, &limit);
        } else {
            setrlimit(RLIMIT_FSIZE, &old);
        }
    }
    rlimit old{};
};

TEST_F(SaveFailureNoticeTest, ThePlayerIsToldWhileProgressDoesNotReachTheDisk) {
    auto* notice = FindBallGameManage()->GetComponent<SaveFailureNotice>();
    ASSERT_TRUE(notice);
    Frames(2);
    EXPECT_EQ(Hint(), nullptr);
    FillDisk(true);
    prefs->AddGold(500);
    Frames(2);
    EXPECT_EQ(prefs->Gold(), 500);  // the game goes on with the value
    ASSERT_TRUE(Hint());
    EXPECT_EQ(Hint()->GetComponent<platform::Text>()->text(),
              UIHintText::Message(UIHintText::HintTextEnum::SaveFailed));
    EXPECT_EQ(notice->shown(), 1);
    // Still unsaved half a minute later: told again.
    t += SaveFailureNotice::kRepeatSeconds;
    Frames(2);
    EXPECT_EQ(notice->shown(), 2);
    FillDisk(false);
    t += 3;  // the store's next retry
    Frames(2);
    // The retry has to succeed before the next repeat falls due, otherwise a third notice would be
    // right.
    EXPECT_FALSE(platform::PlayerPrefs::Store().unsaved());
    t += SaveFailureNotice::kRepeatSeconds;
    Frames(2);
    EXPECT_EQ(notice->shown(), 2);
}

}  // namespace
