/*
 * Checks the gift box from the draw to the countdown, on the hall of a running module. A number
 * picks a trail level or gold; the award window's Init makes that draw and pays it out, and
 * closing the window starts the next countdown. The hall's button opens a panel that offers the
 * free award when the countdown has run out and a video while it is still running. Stored
 * preferences carry gold, owned trails and remaining minutes between these parts, so the order of
 * reading, claiming and closing matters throughout.
 */
#include <gtest/gtest.h>

#include <set>

#include "framework/ui/UIMgr.h"
#include "game/arena/ArenaOutlets.h"
#include "game/arena/BallConst.h"
#include "game/screens/UIBallHall.h"
#include "game/screens/UIHintText.h"
#include "game/screens/progression/GifBoxBtnPanle.h"
#include "game/screens/progression/UIAward.h"
#include "platform/ads/AdNetworks.h"
#include "platform/core/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/ArenaModuleFixture.h"

namespace {

using namespace Korvo::Rondafel;
using platform::Clock;
using platform::TimeSpan;

class GiftBoxAwardTest : public ArenaModuleFixture {
protected:
    void SetUp() override {
        ArenaModuleFixture::SetUp();
        outlets() = {};
        // Installed after the reset, which would otherwise wipe it. The ids collect in clicks, so
        // a test can check which presses were reported and in what order.
        outlets().sendButtonClick = [this](int id) { clicks.push_back(id); };
        // The hall is looked up only after a few frames, so that it has had time to appear and
        // start; the assertion stops the test if it has not.
        Frames(3);
        hall = platform::GameObject::FindObjectOfType<UIBallHall>();
        ASSERT_TRUE(hall && hall->gifBoxBtnPanle);
    }
    void TearDown() override {
        // The network setup is static and one test replaces it, so it is reset here before another
        // test can inherit it.
        platform::AdNetworks::Reset();
        ArenaModuleFixture::TearDown();
    }
    LumBasic::UI::UIMgr& Mgr() { return *FindBallGameManage()->winMgr; }
    // Asks the preferences afresh on each call, so a trail added to the owned ones is missing from
    // the next list.
    std::vector<ShopInfo*> Tails(int level) {
        std::vector<ShopInfo*> out;
        UIAward::AddLevelTail(out, level, prefs->GetDidntBuyObjs(SkinSelectEnum::Tail));
        return out;
    }
    UIBallHall* hall = nullptr;
    std::vector<int> clicks;
};

TEST_F(GiftBoxAwardTest, TheDrawPicksTheLevelByThresholds) {
    // Each level ends at an inclusive upper bound: up to 0.1 gives level 4, up to 1.1 level 3, up
    // to 6.1 level 2, and anything above gives gold. The pairs sit on either side of each bound,
    // so 0.1 is still level 4 while 0.11 is already level 3.
    struct Case {
        float r;
        int level;  // 0: gold
    } cases[] = {{0, 4},    {0.1f, 4}, {0.11f, 3}, {1.1f, 3},
                 {1.2f, 2}, {6.1f, 2}, {6.2f, 0},  {100, 0}};
    auto candidates = prefs->GetDidntBuyObjs(SkinSelectEnum::Tail);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        ShopInfo* won = UIAward::DrawTail(c.r, candidates);
        // A draw that ends in gold returns null, which the test maps to level 0.
        EXPECT_EQ(won ? won->level() : 0, c.level);
        if (won) {
            // Drawing alone grants nothing; the trail becomes owned only when the award window
            // pays it out.
            EXPECT_FALSE(prefs->GetExistObj(won->spriteName()));
        }
    }
    // Every candidate of a level can be drawn; owned ones are not candidates.
    std::set<ShopInfo*> seen;
    // 3 lies in the level 2 band, above 1.1 and not above 6.1. The number picks only the level,
    // and a random choice within it has to reach each trail over 200 draws.
    for (int i = 0; i < 200; ++i)
        seen.insert(UIAward::DrawTail(3, candidates));
    EXPECT_EQ(seen.size(), Tails(2).size());
    // The list is built once, before the loop starts, so marking trails as owned does not disturb
    // the walk through it.
    for (ShopInfo* s : Tails(2))
        prefs->AddOwnObj(SkinSelectEnum::Tail, s->spriteName());
    for (ShopInfo* s : Tails(3))
        prefs->AddOwnObj(SkinSelectEnum::Tail, s->spriteName());
    for (ShopInfo* s : Tails(4))
        prefs->AddOwnObj(SkinSelectEnum::Tail, s->spriteName());
    // The three numbers fall in the bands of levels 4, 3 and 2. An emptied level gives null, which
    // means gold, and does not borrow a trail from another level.
    for (float r : {0.0f, 1.0f, 5.0f})
        EXPECT_EQ(UIAward::DrawTail(r, prefs->GetDidntBuyObjs(SkinSelectEnum::Tail)), nullptr);
}

TEST_F(GiftBoxAwardTest, WithEveryTrailOwnedTheAwardIsGoldFrom500To1999) {
    for (int level = 2; level <= 4; ++level)
        for (ShopInfo* s : Tails(level))
            prefs->AddOwnObj(SkinSelectEnum::Tail, s->spriteName());
    std::string tail = prefs->nowTail();
    int lo = 1 << 30, hi = 0;
    for (int i = 0; i < 300; ++i) {
        // Init pays at once, so the balance must be read before it; the difference is what this
        // one window gave.
        int before = prefs->Gold();
        auto* award = Mgr().CreateUIByPath<UIAward>(BallConst::UIAward, false);
        ASSERT_TRUE(award);
        award->Init(false);
        EXPECT_EQ(award->awardType, UIAward::AwardType::Gold);
        int won = prefs->Gold() - before;
        EXPECT_EQ(won, award->addGoldNum);
        lo = std::min(lo, won), hi = std::max(hi, won);
        // Each window is closed before the next is created under the same path.
        award->OnCloseBtn();
    }
    EXPECT_GE(lo, 500);
    EXPECT_LE(hi, 1999);
    EXPECT_EQ(prefs->nowTail(), tail);
    // The bounds themselves come out of the same draw.
    bool top = false;
    // The upper limit is exclusive, so 1999 has to be reachable. With 1500 possible values, 20000
    // tries hit it about 13 times on average, which makes a chance failure very unlikely.
    for (int i = 0; i < 20000 && !top; ++i)
        top = platform::Random::Range(UIAward::kGoldMin, UIAward::kGoldMaxExclusive) == 1999;
    EXPECT_TRUE(top);
}

TEST_F(GiftBoxAwardTest, ATrailAwardIsOwnedAndSelectedAndShown) {
    // Seeds until a draw lands on a trail.
    UIAward* award = nullptr;
    // Fixed seeds make the search repeatable. A window that pays gold is closed and forgotten,
    // while the first one with a trail stays open for the checks below; if none turns up, award
    // stays null and the assertion reports it.
    for (uint32_t seed = 1; seed < 2000; ++seed) {
        platform::Random::InitState(seed);
        award = Mgr().CreateUIByPath<UIAward>(BallConst::UIAward, false);
        int gold = prefs->Gold();
        award->Init(false);
        if (award->awardType == UIAward::AwardType::Skin) {
            EXPECT_EQ(prefs->Gold(), gold);
            break;
        }
        award->OnCloseBtn();
        award = nullptr;
    }
    ASSERT_TRUE(award) << "no trail in 2000 draws";
    EXPECT_TRUE(prefs->GetExistObj(award->awardSkin->spriteName()));
    EXPECT_EQ(prefs->nowTail(), award->awardSkin->spriteName());
    EXPECT_FALSE(award->goldObj->activeSelf());
    EXPECT_FALSE(award->whiteObj->activeSelf());
    EXPECT_GT(award->tail->childCount(), 0);
}

TEST_F(GiftBoxAwardTest, TheFreeAwardRestartsTheCountdownWhenItsWindowCloses) {
    // Started again on networks that never fill: the video the panel offers tells of the
    // network below.
    ArenaModuleFixture::TearDown();
    platform::AdNetworks::Reset();
    std::string error;
    ASSERT_TRUE(platform::AdNetworks::Configure("admob:fill=0;mintegral:fill=0", error)) << error;
    // Runs the fixture's own setup again, because hall pointed into the module just taken down and
    // the outlets must be installed anew.
    SetUp();
    BallGameManage* manage = FindBallGameManage();
    // 0.01 minutes is 0.6 seconds, so moving the clock by 2 seconds runs the countdown out.
    // UpdataAwardTime has to follow, to bring the changed value into the running countdown.
    prefs->set_awardResidueMinutes(0.01f);
    manage->UpdataAwardTime();
    Clock::Advance(TimeSpan::FromSeconds(2));
    Frames();
    EXPECT_EQ(hall->giftBoxTime->text(), "00:00");
    hall->giftBoxBtn->onClick.Invoke();
    GifBoxBtnPanle* panel = hall->gifBoxBtnPanle;
    ASSERT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(panel->freeBtn->gameObject()->activeSelf());
    EXPECT_FALSE(panel->videoBtn->gameObject()->activeSelf());
    int gold = prefs->Gold();
    panel->freeBtn->onClick.Invoke();
    // Two buttons have been pressed since setup, the hall's and the panel's, but only the claim is
    // reported.
    EXPECT_EQ(clicks, std::vector<int>{BallConst::ButtonID_120300});
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(prefs->isWatchAwardVideo());
    // The full ten minutes are stored at the moment of claiming, though they do not begin to run
    // until the award window closes.
    EXPECT_EQ(prefs->awardResidueMinutes(), 10.0f);
    EXPECT_TRUE(hall->isOnAwardWindow);
    auto* award = dynamic_cast<UIAward*>(Mgr().GetUIByPath(BallConst::UIAward));
    ASSERT_TRUE(award);
    // The draw is not seeded here, so either outcome is accepted: more gold or a trail.
    EXPECT_TRUE(prefs->Gold() > gold || award->awardType == UIAward::AwardType::Skin);
    Clock::Advance(TimeSpan::FromMinutes(3));  // the countdown stands while the award shows
    Frames(2);
    EXPECT_EQ(prefs->awardResidueMinutes(), 10.0f);
    award->closeBtn->onClick.Invoke();
    EXPECT_FALSE(hall->isOnAwardWindow);
    // The clock has not moved since the window closed, so the target can be compared exactly. The
    // three minutes spent looking at the award are not taken off.
    EXPECT_EQ(manage->awardTargetTime, Clock::Now() + TimeSpan::FromMinutes(10));
    Clock::Advance(TimeSpan::FromSeconds(30));
    Frames(2);
    EXPECT_EQ(hall->giftBoxTime->text(), "09:30");
    EXPECT_FALSE(hall->isForbiddenGiftBoxBtn());  // no lock after a free award
    // While it counts down the panel offers the video, which tells of the network.
    hall->giftBoxBtn->onClick.Invoke();
    EXPECT_TRUE(panel->videoBtn->gameObject()->activeSelf());
    EXPECT_FALSE(panel->freeBtn->gameObject()->activeSelf());
    EXPECT_EQ(panel->timeText->text(), "09:30");
    // Neither configured network ever fills a request, so the press leads to the network hint
    // instead of a video.
    panel->videoBtn->onClick.Invoke();
    auto* hint = dynamic_cast<UIHintText*>(Mgr().GetUIByPath(BallConst::UIHintText));
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->hintTextEnum, UIHintText::HintTextEnum::NewWorkError);
    panel->closeBtn->onClick.Invoke();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(GiftBoxAwardTest, AVideoAwardLocksTheButtonForTheFirstMinute) {
    GifBoxBtnPanle* panel = hall->gifBoxBtnPanle;
    panel->Init(false, hall);
    // The result is handed to the panel directly, without an advertisement. A failed video closes
    // the panel and gives no award.
    panel->RewardedRecive(0, AdGate::Result::Fail);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(Mgr().GetUIByPath(BallConst::UIAward), nullptr);
    // The failure hid the panel, so it is set up again before the successful result arrives.
    panel->Init(false, hall);
    panel->RewardedRecive(0, AdGate::Result::Success);
    EXPECT_TRUE(prefs->isWatchAwardVideo());
    EXPECT_EQ(hall->giftBoxTime->text(), "00:00");
    auto* award = dynamic_cast<UIAward*>(Mgr().GetUIByPath(BallConst::UIAward));
    ASSERT_TRUE(award);
    // Closing the award starts the countdown, and the lock is measured against it, so the button
    // is checked only afterwards.
    award->OnCloseBtn();
    Frames(2);
    EXPECT_TRUE(hall->isForbiddenGiftBoxBtn());
    // One second past the minute is enough to lift the lock, although most of the ten-minute
    // countdown is still to run.
    Clock::Advance(TimeSpan::FromSeconds(61));
    Frames(2);
    EXPECT_FALSE(hall->isForbiddenGiftBoxBtn());
}

}  // namespace
