/*
 * Exercises the seven-day sign-in calendar through its window, with the stored count and date as
 * the state that outlives it. A test opens the view, clicks a day, moves the clock and opens the
 * view again, so that what was stored decides what the next view shows. Gold, the car trial and
 * the two stored values are then compared with the expected result. Opening must come before
 * clicking, because the buttons and toggles belong to the current view and are replaced along with
 * it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "game/screens/progression/SignView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/ArenaModuleFixture.h"

namespace {

using namespace Korvo::Rondafel;
using platform::Clock;
using platform::DateTime;
using platform::PlayerPrefs;
using platform::TimeSpan;

class SignInTest : public ArenaModuleFixture {
protected:
    // Opens the calendar as its window does: a fresh view, started in the next frame.
    SignView* Open() {
        // The old window goes first, so a test can call this repeatedly and its clicks reach the
        // newest view. Pointers taken from the earlier view must not be used afterwards.
        if (view) platform::Destroy(view->gameObject());
        platform::GameObject* g =
            FindBallGameManage()->CerateGameObj("Games/Rondafel/UI/SignView", nullptr);
        // A failed creation leaves view null, which is why several tests assert on the result
        // before touching a button.
        view = g ? g->GetComponent<SignView>() : nullptr;
        Frame();
        return view;
    }
    // Goes through the button's listeners, so it also checks that the view connected them. Tests
    // that call OnSignClick directly check the handler's own refusal instead.
    void Click(int day) { view->buttons[day]->onClick.Invoke(); }
    void NextDay() { Clock::Advance(TimeSpan::FromDays(1)); }
    // Reads the store, not the view's signNum. A missing key also gives 0, so a test that must
    // tell the two apart asks HasKey.
    int SignNum() { return PlayerPrefs::GetInt(SignView::SignNumPrefs, 0); }
    bool SignedOn(int day) { return view->toggles[day]->isOn(); }

    SignView* view = nullptr;
};

TEST_F(SignInTest, TheViewLabelsItsSevenDaysAndTheClaimableOnePulses) {
    ASSERT_TRUE(Open());
    ASSERT_EQ(view->claimableDay(), 0);
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(view->buttons[i] && view->toggles[i]);
        auto* label = view->toggles[i]->transform()->Find("dayText");
        ASSERT_TRUE(label);
        EXPECT_EQ(label->gameObject()->GetComponent<platform::Text>()->text(),
                  i == 0 ? std::string(SignView::kClaimText) : "Day" + std::to_string(i + 1));
        EXPECT_FALSE(SignedOn(i));
    }
    // The set keeps distinct values only: more than 10 different scales in 30 frames means the
    // button is moving, not just enlarged once. Day 2 must stay at exactly 1 meanwhile.
    std::set<float> scales;
    for (int f = 0; f < 30; ++f) {
        Frame();
        scales.insert(view->buttons[0]->transform()->localScale().x);
        EXPECT_EQ(view->buttons[1]->transform()->localScale().x, 1);
    }
    EXPECT_GT(scales.size(), 10u) << "the day to claim pulses";
    // The set is sorted, so its last element is the largest scale reached.
    EXPECT_GT(*scales.rbegin(), 1.03f);

    Click(0);
    EXPECT_EQ(view->claimableDay(), -1);
    EXPECT_EQ(view->toggles[0]
                  ->transform()
                  ->Find("dayText")
                  ->gameObject()
                  ->GetComponent<platform::Text>()
                  ->text(),
              "Day1");
    // Claiming must also put the scale back; otherwise the button would stay at whatever size the
    // pulse had reached.
    EXPECT_EQ(view->buttons[0]->transform()->localScale().x, 1);
    NextDay();
    Open();
    EXPECT_EQ(view->claimableDay(), 1);
}

TEST_F(SignInTest, DayOnePaysOnceAndOnlyTheNextDayCanBeSigned) {
    ASSERT_TRUE(Open());
    // Looks the text up through view on each call, so it follows the current window and not one
    // already destroyed.
    auto label = [&](int i) {
        return view->toggles[i]
            ->transform()
            ->Find("dayText")
            ->gameObject()
            ->GetComponent<platform::Text>();
    };
    EXPECT_EQ(label(0)->color(), view->toDayColor);
    Click(1);  // day 2 before day 1
    EXPECT_EQ(SignNum(), 0);
    Click(0);
    EXPECT_EQ(prefs->Gold(), 500);
    EXPECT_EQ(SignNum(), 1);
    // Compared with the full clock value, so the time of day has to survive being written as text
    // and read back.
    EXPECT_EQ(BallPlayerPrefsManage::GetDate(SignView::SignDataPrefs), Clock::Now());
    EXPECT_TRUE(SignedOn(0));
    EXPECT_TRUE(view->toggles[0]->transform()->Find("ShadowImage")->gameObject()->activeSelf());
    EXPECT_EQ(label(0)->color(), view->oldColor);
    // The same calendar day: neither day 1 again nor day 2, not even from a reopened window.
    view->OnSignClick(0);
    Click(1);
    Clock::Advance(TimeSpan::FromHours(13));  // 23:00 the same day
    Open();
    Click(1);
    EXPECT_EQ(prefs->Gold(), 500);
    EXPECT_EQ(SignNum(), 1);
    EXPECT_TRUE(SignedOn(0));
    EXPECT_FALSE(SignedOn(1));
}

TEST_F(SignInTest, TheDaysPayTheirRewardsAndTheCarTrialIsRenewed) {
    // Running totals, not single rewards: the days add 500, 0, 1000, 2000, 0, 3000 and 4000. Days
    // 2 and 5 leave the gold alone and give the car trial.
    const int gold[7] = {500, 500, 1500, 3500, 3500, 6500, 10500};
    for (int day = 0; day < 7; ++day) {
        SCOPED_TRACE(day + 1);
        Open();
        Click(day);
        EXPECT_EQ(SignNum(), day + 1);
        EXPECT_EQ(prefs->Gold(), gold[day]);
        if (day == 1) {
            EXPECT_TRUE(prefs->GetExistObj("CarLevel_3_3"));
            EXPECT_EQ(prefs->nowCar(), "CarLevel_3_3");
            EXPECT_NE(prefs->tryDaysObjs().find(
                          BallPlayerPrefsManage::DateToText(Clock::Now().AddDays(3))),
                      std::string::npos);
        }
        // Day 5 comes three days after day 2, just when the first trial's date is reached.
        // Comparing the whole string shows that the old entry was replaced, not joined by a second
        // one.
        if (day == 4) {  // one entry per name, expiring four days from now
            EXPECT_EQ(prefs->tryDaysObjs(), "|CarLevel_3_3," + BallPlayerPrefsManage::DateToText(
                                                                   Clock::Now().AddDays(4)));
        }
        NextDay();
    }
}

TEST_F(SignInTest, AfterDaySevenTheNextDayStartsANewCycle) {
    // Writes a finished calendar signed today directly, which saves playing through seven days.
    PlayerPrefs::SetInt(SignView::SignNumPrefs, 7);
    BallPlayerPrefsManage::SetDate(SignView::SignDataPrefs, Clock::Now());
    Open();
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(SignedOn(i));
    for (int i = 0; i < 7; ++i)
        view->OnSignClick(i);
    EXPECT_EQ(prefs->Gold(), 0);
    NextDay();
    Open();
    // The reset removes the keys instead of storing 0, and it happens on opening, before any
    // click.
    EXPECT_FALSE(PlayerPrefs::HasKey(SignView::SignNumPrefs));
    EXPECT_FALSE(PlayerPrefs::HasKey(SignView::SignDataPrefs));
    EXPECT_EQ(view->signNum, 0);
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE(SignedOn(i));
    Click(0);
    EXPECT_EQ(prefs->Gold(), 500);
    EXPECT_EQ(SignNum(), 1);
}

TEST_F(SignInTest, DaysMaySkipWithoutLosingProgressAndDamagedValuesSignNothingWrong) {
    Open();
    Click(0);
    // Only the count decides which day is next: after five days away, day 2 is still the one to
    // sign.
    Clock::Advance(TimeSpan::FromDays(5));
    Open();
    Click(1);
    EXPECT_EQ(SignNum(), 2);
    // An unreadable date reads as never signed; a count past the calendar signs nothing.
    PlayerPrefs::SetString(SignView::SignDataPrefs, "not a date");
    // With a count of 3 the next day is day 4, index 3, and the unreadable date does not block it.
    PlayerPrefs::SetInt(SignView::SignNumPrefs, 3);
    NextDay();
    Open();
    EXPECT_EQ(view->signData, DateTime::MinValue());
    Click(3);
    EXPECT_EQ(SignNum(), 4);
    PlayerPrefs::SetInt(SignView::SignNumPrefs, 9);
    BallPlayerPrefsManage::SetDate(SignView::SignDataPrefs, Clock::Now());
    NextDay();
    Open();  // past day 7 on a later day: a new cycle
    EXPECT_EQ(view->signNum, 0);
}

TEST_F(SignInTest, ANegativeStoredCountStartsANewCycle) {
    for (int stored : {-1, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(stored);
        PlayerPrefs::SetInt(SignView::SignNumPrefs, stored);
        // Dated today on purpose: the restart must also disregard the date, or day 1 could not be
        // signed at once.
        BallPlayerPrefsManage::SetDate(SignView::SignDataPrefs, Clock::Now());
        Open();
        EXPECT_EQ(view->signNum, 0);
        Click(0);
        EXPECT_EQ(SignNum(), 1);
        prefs->set_Gold(0);
    }
}

TEST_F(SignInTest, ARewardOnABalanceNearTheMaximumStopsAtIt) {
    // This is 100 below the largest int, so adding 500 in plain int arithmetic would overflow.
    prefs->set_Gold(2147483547);
    Open();
    Click(0);  // 500 gold
    EXPECT_EQ(prefs->Gold(), std::numeric_limits<int>::max());
}

TEST_F(SignInTest, SameDayIgnoresTheTimeOfDay) {
    // The pairs cover both ends of one day, one second across midnight, the same day and month in
    // different years, and the value that an unreadable date reads as.
    struct Case {
        DateTime a, b;
        bool same;
    } cases[] = {
        {DateTime::FromParts(2026, 12, 22, 0, 0, 0), DateTime::FromParts(2026, 12, 22, 23, 59, 59),
         true},
        {DateTime::FromParts(2026, 12, 22, 23, 59, 59), DateTime::FromParts(2026, 12, 23, 0, 0, 0),
         false},
        {DateTime::FromParts(2025, 12, 22, 10, 0, 0), DateTime::FromParts(2026, 12, 22, 10, 0, 0),
         false},
        {DateTime::MinValue(), DateTime::FromParts(2026, 12, 22), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SignView::IsSameDay(c.a, c.b), c.same);
}

}  // namespace
