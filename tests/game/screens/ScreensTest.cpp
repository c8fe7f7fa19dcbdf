// The match screens on the real arena module and their window templates: boosts bought
// with exactly their price or refused, the finish screen's place digits, multiplier and
// payment, and the HUD's kill pictures and name tags.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <limits>

#include "framework/ui/UIMgr.h"
#include "game/arena/ArenaOutlets.h"
#include "game/arena/BallAudioSourceManage.h"
#include "game/arena/BallConst.h"
#include "game/arena/BallDataSystem.h"
#include "game/arena/BallInput.h"
#include "game/autoplay/ShowFPS_OnGUI.h"
#include "game/progression/BallPlayerPrefsManage.h"
#include "game/progression/ShopInfo.h"
#include "game/screens/AdGate.h"
#include "game/screens/ScreenUtil.h"
#include "game/screens/UIAdditionAttribute.h"
#include "game/screens/UIAttributeShow.h"
#include "game/screens/UIBallFinish.h"
#include "game/screens/UIBallGame.h"
#include "game/screens/UIBallHall.h"
#include "game/screens/UIBallLoading.h"
#include "game/screens/UIHintText.h"
#include "game/screens/UiBallFreeTrial.h"
#include "platform/app/ScriptRunner.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UIScene.h"
#include "support/ArenaModuleFixture.h"

using namespace Korvo::Rondafel;
using Boost = UIAdditionAttribute::Boost;

namespace {

// Runs the real window templates and gives the tests short ways to reach the open windows, the
// match and the player's own ball.
class ScreensTest : public ArenaModuleFixture {
protected:
    void SetUp() override {
        ArenaModuleFixture::SetUp();
        manage = FindBallGameManage();
        mgr = WinMgr();
        ASSERT_TRUE(mgr);
    }
    template <typename T>
    T* Open(const char* path) {
        // Null both when no such window is open and when it is of another type, so the tests can
        // use it to check that a window has closed.
        return dynamic_cast<T*>(mgr->GetUIByPath(path));
    }
    // The hall's start: HUD and boost window open, the hall closes.
    UIAdditionAttribute* StartMatch() {
        // Works only while the hall is open, as it does at the start of each test; afterwards the
        // hall is gone and its pointer must not be used.
        Open<UIBallHall>(BallConst::UIBallHall)->OnGameStartBtn();
        Frames(2);
        return Open<UIAdditionAttribute>(BallConst::UIAdditionAttribute);
    }
    // Valid only once a match has started and the player's ball exists.
    BallDataSystem& Self() { return *manage->selfBallInput->dataSystem; }

    BallGameManage* manage = nullptr;
    LumBasic::UI::UIMgr* mgr = nullptr;
};

TEST_F(ScreensTest, StartOpensTheMatchWindowsAndClosesTheHall) {
    ASSERT_TRUE(Open<UIBallHall>(BallConst::UIBallHall));
    UIAdditionAttribute* boosts = StartMatch();
    ASSERT_TRUE(boosts);
    EXPECT_EQ(Open<UIBallHall>(BallConst::UIBallHall), nullptr);
    EXPECT_TRUE(Open<UIBallGame>(BallConst::UIBallGame));
    EXPECT_TRUE(manage->isPause);
    // Closing without buying: no boost, the display opens, the match runs 1.4 s later.
    int force = Self().skinForceAddition;
    boosts->OnCloseBtn();
    Frames(2);
    EXPECT_EQ(Self().skinForceAddition, force);
    EXPECT_TRUE(Open<UIAttributeShow>(BallConst::UIAttributeShow));
    EXPECT_EQ(Open<UIAdditionAttribute>(BallConst::UIAdditionAttribute), nullptr);
    // The two waits bracket the delay: still paused after 62 frames in all, running after 92.
    Frames(60);
    EXPECT_TRUE(manage->isPause);
    Frames(30);
    EXPECT_FALSE(manage->isPause);
}

TEST_F(ScreensTest, TheBackButtonLeavesTheMatchWithItsSoundsStopped) {
    StartMatch()->OnCloseBtn();
    Frames(2);
    BallAudioSourceManage* audio = manage->audioSourceManage();
    ASSERT_TRUE(audio);
    for (const char* clip : {"collder", "sprint", "kill"})
        outlets().playSound(clip);
    // The button's own click sound may start as the match's sounds stop.
    auto playing = [audio] {
        // Empty slots and idle sources are skipped, as is the button click, leaving the sounds
        // that belong to the match.
        int n = 0;
        for (auto& source : audio->audioSources)
            if (source && source->isPlaying() &&
                source->clip.get() != audio->Clip(AudioSourceEnum::button))
                ++n;
        return n;
    };
    // At least three, not exactly three, because the match may be playing sounds of its own.
    // Without this check the later zero could mean that nothing ever sounded.
    ASSERT_GE(playing(), 3);
    UIBallGame* hud = Open<UIBallGame>(BallConst::UIBallGame);
    ASSERT_TRUE(hud && hud->backBtn);
    // Goes through the button's own event, so its wiring is tested along with the method behind
    // it.
    hud->backBtn->onClick.Invoke();
    Frames(2);
    EXPECT_EQ(playing(), 0);
    EXPECT_FALSE(manage->gameScene());
    EXPECT_TRUE(Open<UIBallHall>(BallConst::UIBallHall));
    EXPECT_EQ(Open<UIBallGame>(BallConst::UIBallGame), nullptr);
}

TEST_F(ScreensTest, TheFrameRateOverlayLeavesTheButtonsUnderItTheirTouches) {
    platform::Screen::SetSize(540, 960);
    // Added before the match starts, so the overlay is present when the window with the button
    // opens.
    manage->gameObject()->AddComponent<ShowFPS_OnGUI>();
    StartMatch();
    Frames(240);  // the loading cover has gone
    for (const char* path : {"Canvas/**/UIAdditionAttribute/**/closeBtn"}) {
        platform::GameObject* button = platform::ScriptRunner::FindPath(path);
        ASSERT_TRUE(button) << path;
        // Asks the interface what a touch at the button's centre would hit.
        platform::RaycastResult hit = platform::UIScene::Raycast(
            platform::UILayout::ScreenRect(*button->transform()).center());
        ASSERT_TRUE(hit.gameObject) << path;
        // The hit may be a picture or label inside the button, so being part of it is enough.
        EXPECT_TRUE(hit.gameObject->transform()->IsChildOf(button->transform()))
            << path << " is covered by " << hit.gameObject->name();
    }
}

TEST_F(ScreensTest, ABundleBoughtWithExactlyItsPriceLeavesNoGold) {
    UIAdditionAttribute* boosts = StartMatch();
    ASSERT_TRUE(boosts);
    // The video is offered while rule 0 can play; a failed one takes the offer away.
    EXPECT_EQ(boosts->videoBtn->gameObject()->activeSelf(), AdGate::CanPlay(0));
    // Delivers a failed video directly, with no advert shown, and the offer is withdrawn.
    boosts->RewardedRecive(0, AdGate::Result::Fail);
    EXPECT_FALSE(boosts->videoBtn->gameObject()->activeSelf());
    // Replaces the boosts on offer with a fixed set, so that the price and the effects are known.
    // The price label has to be worked out again afterwards.
    boosts->attributeAnimators = {Boost::Gold, Boost::Force, Boost::Stability};
    boosts->InitGoldText();
    EXPECT_EQ(boosts->goldText->text(), "300");
    // Exactly the price of 300, the edge at which a purchase must still go through.
    prefs->set_Gold(300);
    // Taken before the purchase because the skins being worn contribute bonuses of their own; the
    // checks below look at the difference only.
    const int gold = Self().skinGoldAddition, force = Self().skinForceAddition;
    const int speed = Self().skinSpeedAddition, stability = Self().skinStabilizationAddition;
    boosts->OnGoldBtn();
    EXPECT_EQ(prefs->Gold(), 0);
    EXPECT_EQ(Self().skinGoldAddition, gold + 10);
    EXPECT_EQ(Self().skinForceAddition, force + 20);
    // Speed is not in the bundle and has to stay as it was, which shows that only the offered
    // boosts are applied.
    EXPECT_EQ(Self().skinSpeedAddition, speed);
    EXPECT_EQ(Self().skinStabilizationAddition, stability + 20);
    Frames(2);
    auto* show = Open<UIAttributeShow>(BallConst::UIAttributeShow);
    ASSERT_TRUE(show);
    // The gold bonus, the skins' own plus the boost, first, with a percent sign.
    ASSERT_TRUE(show->images[0]->gameObject()->activeSelf());
    EXPECT_EQ(show->images[0]->gameObject()->GetComponentInChildren<platform::Text>()->text(),
              fmt::format("+{}%", gold + 10));
}

TEST_F(ScreensTest, TooLittleGoldShowsTheHintAndChangesNothing) {
    UIAdditionAttribute* boosts = StartMatch();
    ASSERT_TRUE(boosts);
    // A single boost, whose price lies above the 49 gold set below.
    boosts->attributeAnimators = {Boost::Speed};
    boosts->InitGoldText();
    prefs->set_Gold(49);
    int speed = Self().skinSpeedAddition;
    boosts->OnGoldBtn();
    Frames(2);
    EXPECT_EQ(prefs->Gold(), 49);
    EXPECT_EQ(Self().skinSpeedAddition, speed);
    // The window stays open after the refusal, so the player can still choose something else.
    EXPECT_TRUE(Open<UIAdditionAttribute>(BallConst::UIAdditionAttribute));
    auto* hint = Open<UIHintText>(BallConst::UIHintText);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->GetComponent<platform::Text>()->text(), "be short of gold coins");
    // The hint floats away by itself.
    Frames(150);
    EXPECT_EQ(Open<UIHintText>(BallConst::UIHintText), nullptr);
}

TEST_F(ScreensTest, TheHintJumpsThenGlidesUpEasedWhileItFades) {
    auto* hint = mgr->CreateUIByPath<UIHintText>(BallConst::UIHintText, true);
    ASSERT_TRUE(hint);
    auto* rect = static_cast<platform::RectTransform*>(hint->transform());
    // The starting height is taken before any frame has run, as the animation moves the text from
    // the first one on.
    float placed = rect->anchoredPosition().y;
    Frames(1);
    // The jump of 50 is there at once; the tolerance leaves room for the first step of the glide.
    EXPECT_NEAR(rect->anchoredPosition().y, placed + 50, 3);
    // Half way: the default ease (out-quad) has covered three quarters of the glide, a
    // linear move would have covered half of it.
    Frames(60);
    // The glide covers 100 units. Out-quad at half time gives 1 - 0.5 * 0.5 = 0.75, so 75 units on
    // top of the jump.
    EXPECT_NEAR(rect->anchoredPosition().y, placed + 50 + 75, 4);
    auto* group = hint->GetComponent<platform::CanvasGroup>();
    ASSERT_TRUE(group);
    // The fade follows the same curve: three quarters of the opacity is gone, 0.25 is left.
    EXPECT_NEAR(group->alpha(), 0.25f, 0.05f);
}

TEST_F(ScreensTest, PlaceTwelveShowsOneAndTwoAndFiveKillsQuadrupleTheGold) {
    StartMatch()->OnCloseBtn();
    Frames(2);
    // The result is written into the ball's data before the finish window is created, since the
    // window builds its texts from it.
    Self().ranking = 12;
    Self().killNum = 5;
    Self().addGoldNum = 10.5f;
    prefs->set_Gold(7);
    // Created by path alone and fetched afterwards through Open(), which also confirms that it is
    // registered as open.
    mgr->CreateUIByPath(BallConst::UIBallFinish, true);
    Frames(2);
    auto* finish = Open<UIBallFinish>(BallConst::UIBallFinish);
    ASSERT_TRUE(finish);
    EXPECT_FALSE(finish->trophyImage->gameObject()->activeSelf());
    EXPECT_TRUE(finish->noImage->activeSelf());
    // Includes inactive children, so the count is that of the digit slots and not of the digits
    // shown.
    auto digits = finish->rankingNumImage->GetComponentsInChildren<platform::Image>(true);
    ASSERT_EQ(digits.size(), 2u);
    EXPECT_TRUE(digits[0]->gameObject()->activeSelf() && digits[1]->gameObject()->activeSelf());
    // Place 12 is split into its digits, 1 on the left and 2 on the right, each used as an index
    // into the number pictures.
    EXPECT_EQ(digits[0]->sprite(), finish->numSprites[1]);
    EXPECT_EQ(digits[1]->sprite(), finish->numSprites[2]);
    EXPECT_TRUE(finish->multipleGoldImage->activeSelf());
    EXPECT_EQ(finish->multipleGoldText->text(), "4");
    // 10.5 gold times the multiplier 4 makes 42. The larger offer beside it is three times that,
    // 126.
    EXPECT_EQ(finish->goldNumText->text(), "42");
    EXPECT_EQ(finish->multipleAddGoldText->text(), "126");
    EXPECT_EQ(finish->killNumText->text(), "5");
    EXPECT_EQ(finish->videoBtnObj->activeSelf(), AdGate::CanPlay(0));
    EXPECT_TRUE(manage->isBureauAddGold);
    // Continue pays what was shown, once, and returns to the hall with the arena gone.
    finish->OnContinueBtn();
    finish->OnContinueBtn();
    // 7 + 42 = 49. Paying on both calls would have given 91.
    EXPECT_EQ(prefs->Gold(), 49);
    Frames(2);
    EXPECT_TRUE(Open<UIBallHall>(BallConst::UIBallHall));
    EXPECT_EQ(Open<UIBallGame>(BallConst::UIBallGame), nullptr);
    EXPECT_EQ(manage->gameScene(), nullptr);
}

// An edited save may hold any number: the counters, the force bonus and the balance
// touched by a match stop at the ends of int (UBSan catches an overflow here).
TEST_F(ScreensTest, AMatchOnASaveAtTheLimitsOfIntStopsThere) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Planted in the store directly, the way an edited save would arrive, so no setter has a
    // chance to adjust them.
    platform::PlayerPrefs::SetInt("GamesNumber", kMax);
    platform::PlayerPrefs::SetInt("GameStartNum", kMax);
    StartMatch()->OnCloseBtn();
    Frames(2);
    // Starting a match counts it in both numbers, and at the maximum both stay where they are.
    EXPECT_EQ(prefs->gamesNumber(), kMax);
    EXPECT_EQ(prefs->GameStartNum(), kMax);
    BallInput* self = manage->selfBallInput.get();
    ASSERT_TRUE(self);
    // The lowest bonus together with the longest streak: the win must push neither past its end.
    platform::PlayerPrefs::SetInt("PlayerAdditionalForce", kMin);
    platform::PlayerPrefs::SetInt("ContinuousWin", kMax);
    self->Win();
    EXPECT_EQ(prefs->playerAdditionalForce(), kMin);
    EXPECT_EQ(prefs->continuousWin(), kMax);
    platform::PlayerPrefs::SetInt("ContinuousLose", kMax);
    // The setter already cuts this to 10, and the loss must not lift it above that ceiling.
    prefs->set_playerAdditionalForce(kMax);
    self->Lose();
    EXPECT_EQ(prefs->playerAdditionalForce(), 10);
    EXPECT_EQ(prefs->continuousLose(), kMax);
    // A payout past what an int holds is shown and paid as the maximum.
    Self().ranking = 2;
    Self().killNum = 1;
    Self().addGoldNum = 3e30f;
    // Ten below the maximum, so almost any payout would run over when added to the balance.
    prefs->set_Gold(kMax - 10);
    auto* finish = mgr->CreateUIByPath<UIBallFinish>(BallConst::UIBallFinish, true);
    Frames(1);
    ASSERT_TRUE(finish);
    // 3e30 does not fit into an int, so it has to be limited before the conversion; the larger
    // offer stops at the same number.
    EXPECT_EQ(finish->goldNumText->text(), std::to_string(kMax));
    EXPECT_EQ(finish->multipleAddGoldText->text(), std::to_string(kMax));
    finish->OnContinueBtn();
    EXPECT_EQ(prefs->Gold(), kMax);
}

TEST_F(ScreensTest, AWinShowsTheGoldTrophyAndTwoKillsNoMultiplier) {
    StartMatch()->OnCloseBtn();
    Frames(2);
    Self().ranking = 1;
    Self().killNum = 2;
    Self().addGoldNum = 30;
    auto* finish = mgr->CreateUIByPath<UIBallFinish>(BallConst::UIBallFinish, true);
    Frames(1);
    ASSERT_TRUE(finish);
    EXPECT_TRUE(finish->trophyImage->gameObject()->activeSelf());
    // First place uses the first trophy picture and hides the digits, the reverse of what place 12
    // shows.
    EXPECT_EQ(finish->trophyImage->sprite(), finish->trophySprites[0]);
    EXPECT_TRUE(finish->trophyAura->activeSelf());
    EXPECT_FALSE(finish->rankingNumImage->activeSelf());
    // Two kills earn no multiplier: its picture is hidden and the 30 gold are shown as they are.
    EXPECT_FALSE(finish->multipleGoldImage->activeSelf());
    EXPECT_EQ(finish->goldNumText->text(), "30");
}

TEST_F(ScreensTest, TheFreeTrialOffersTheNextLevelUpAndLendsItForThreeStarts) {
    StartMatch()->OnCloseBtn();
    Frames(2);
    Self().ranking = 3;
    auto* finish = mgr->CreateUIByPath<UIBallFinish>(BallConst::UIBallFinish, true);
    Frames(1);
    ASSERT_TRUE(finish);
    // The highest car level owned decides which level the trial is taken from.
    int supreme = prefs->GetOwnSupremeLevel(SkinSelectEnum::Car);
    std::vector<SelectFreeTrialSprite> next, any;
    // Collected twice from the same cars: once for the level really owned, once with 4 passed in
    // its place, which must give a wider choice.
    finish->SetFreeTrialSprites(data->CarShopInfos, SkinSelectEnum::Car, supreme, next);
    finish->SetFreeTrialSprites(data->CarShopInfos, SkinSelectEnum::Car, 4, any);
    ASSERT_FALSE(next.empty());
    EXPECT_GT(any.size(), next.size());
    for (const SelectFreeTrialSprite& c : next) {
        // With level 1 as the highest owned, for example, each candidate has to be a level 2 car,
        // and not one that is owned already.
        EXPECT_EQ(c.shopInfo->level(), supreme + 1);
        EXPECT_FALSE(prefs->GetExistObj(c.shopInfo->spriteName()));
        EXPECT_TRUE(c.sprite) << c.shopInfo->sprite;
    }
    ShopInfo* offered = next.front().shopInfo;
    // The car worn before the offer, to prove that a failed video leaves it on.
    std::string before = prefs->GetNowObj(SkinSelectEnum::Car);

    // The offer shows the car on its own spot only; a failed video lends nothing.
    auto offer = [&] {
        // The skin and its kind are filled in right after creation, before the frames run in which
        // the window shows them.
        auto* trial = mgr->CreateUIByPath<UiBallFreeTrial>(BallConst::UIFreeTrial, true);
        EXPECT_TRUE(trial);
        trial->shopInfo = offered;
        trial->skinSelectEnum = SkinSelectEnum::Car;
        Frames(2);
        return trial;
    };
    UiBallFreeTrial* trial = offer();
    EXPECT_TRUE(trial->carModel->gameObject()->activeSelf());
    EXPECT_FALSE(trial->personModel->gameObject()->activeSelf());
    EXPECT_FALSE(trial->tailModel->gameObject()->activeSelf());
    EXPECT_TRUE(trial->carModel->GetComponent<platform::RawImage>()->texture);
    // The displayed model is an object of its own in the scene. It exists only while the offer is
    // open and has to go with it, as checked after the failed video.
    EXPECT_TRUE(platform::GameObject::Find("FreeTrialModel"));
    trial->CanRecive(0, AdGate::Result::Fail);
    Frames(1);
    EXPECT_EQ(prefs->GetNowObj(SkinSelectEnum::Car), before);
    EXPECT_EQ(Open<UiBallFreeTrial>(BallConst::UIFreeTrial), nullptr);
    EXPECT_FALSE(platform::GameObject::Find("FreeTrialModel"));

    // A second offer, since the first window closed itself after the failure.
    offer()->CanRecive(0, AdGate::Result::Success);
    EXPECT_EQ(prefs->GetNowObj(SkinSelectEnum::Car), offered->spriteName());
    // The trial is stored as the start count at which it ends, not as a number of starts left:
    // granted at count 1 it would store 4. The save data ends it when the count reaches that
    // number.
    EXPECT_EQ(prefs->TryCarNum(), prefs->GameStartNum() + 3);
}

TEST_F(ScreensTest, TheLoadingCoverSitsOnTopAndSwallowsTouches) {
    auto* loading = mgr->CreateUIByPath<UIBallLoading>(BallConst::UIBallLoading, true);
    ASSERT_TRUE(loading);
    Frames(1);
    // The cover hangs under the top layer, which places it above ordinary windows.
    EXPECT_EQ(loading->transform()->parent()->gameObject()->name(), "TopUI");
    auto* picture = loading->transform()->Find("Picture")->GetComponent<platform::Image>();
    EXPECT_TRUE(picture->sprite());
    // The portrait picture fills the whole screen, a tall phone's and a tablet's too.
    for (auto [w, h] : {std::pair{1080, 1920}, {1080, 2340}, {600, 800}}) {
        // The size changes while the cover is open, so its layout has to follow. The picture may
        // overhang the screen, but no edge may fall inside it.
        platform::Screen::SetSize(w, h);
        platform::Rect shown = platform::UILayout::ScreenRect(*picture->transform());
        EXPECT_LE(shown.xMin(), 0) << w << "x" << h;
        EXPECT_LE(shown.yMin(), 0) << w << "x" << h;
        EXPECT_GE(shown.xMax(), w) << w << "x" << h;
        EXPECT_GE(shown.yMax(), h) << w << "x" << h;
    }
    // Back to a portrait size before the remaining checks.
    platform::Screen::SetSize(1080, 1920);
    // The backdrop takes part in hit tests, so touches end at it instead of reaching what lies
    // beneath.
    EXPECT_TRUE(
        loading->transform()->Find("Backdrop")->GetComponent<platform::Image>()->raycastTarget);
    loading->Close();
    Frames(1);
    EXPECT_EQ(Open<UIBallLoading>(BallConst::UIBallLoading), nullptr);
}

TEST_F(ScreensTest, KillPicturesClampAndTagsScaleWithTallScreens) {
    StartMatch()->OnCloseBtn();
    Frames(2);
    auto* hud = Open<UIBallGame>(BallConst::UIBallGame);
    ASSERT_TRUE(hud);
    // The number of kills is used as the index of the picture, held between 1 and 10: 0 shows
    // picture 1 and 12 shows picture 10.
    for (auto [kills, picture] : {std::pair{0, 1}, {1, 1}, {5, 5}, {12, 10}}) {
        hud->PlayKillUiAnim(kills);
        EXPECT_EQ(hud->killNum->sprite(), hud->killSprites[picture]) << kills;
    }
    // Tags keep their share of the screen's height at every size.
    EXPECT_FLOAT_EQ(UIBallGame::NameTagScale(1920), 1);
    // The scale is the screen height divided by 1920, so half the height halves the tag. It is not
    // capped at 1 for taller screens.
    EXPECT_FLOAT_EQ(UIBallGame::NameTagScale(960), 0.5f);
    EXPECT_FLOAT_EQ(UIBallGame::NameTagScale(2560), 2560 / 1920.0f);
    // Every opponent has a tag; before anyone fell the places are seats 0, 1 and 2.
    EXPECT_EQ(static_cast<int>(hud->uiNameDict.size()), data->chairsNumber - 1);
    EXPECT_EQ(hud->firstRankingText->text(), Self().selfName());
    EXPECT_EQ(hud->selfRankingText->text(), "1");
    // The leader's name is drawn with little green exactly when it is the name saved for the
    // player; otherwise the green part is at least a half.
    EXPECT_EQ(hud->firstRankingText->color().g < 0.5f, Self().selfName() == prefs->nowSelfName());
}

TEST_F(ScreensTest, ThePlayersBallIsMarkedAndTagsGrowWithTheirBalls) {
    StartMatch()->OnCloseBtn();
    Frames(2);
    for (auto& [seat, ball] : manage->ballInputDict) {
        ASSERT_TRUE(ball && ball->playerMarker) << seat;
        // Every ball carries a marker object, but only seat 0, the player's, shows it.
        EXPECT_EQ(ball->playerMarker->activeSelf(), seat == 0) << seat;
    }
    auto* hud = Open<UIBallGame>(BallConst::UIBallGame);
    ASSERT_TRUE(hud);
    platform::RectTransform* tag = hud->uiNameDict.at(3).get();
    ASSERT_TRUE(tag);
    // Measured first, because the tag already carries the scale for the current screen; growth
    // multiplies that value.
    float before = tag->localScale().x;
    manage->ballInputDict.at(3)->dataSystem->diameter = 1.3f;
    Frames(100);  // released: the ball's controller places its tag every frame
    // The tag's scale is proportional to the ball's diameter, so 1.3 times the diameter gives 1.3
    // times the earlier scale.
    EXPECT_NEAR(tag->localScale().x, before * 1.3f, 1e-4f);
}

// These texts are computed by static functions, so no module or window is needed.
TEST(UIBallFinishHint, NamesTheNextAffordableSkinOrWhatIsMissing) {
    // Having exactly the price is enough, and the affordable skin is found although a dearer one
    // comes first.
    EXPECT_EQ(UIBallFinish::BuyHint(100, {300, 100}), "New skin is available for you.");
    // The gap is measured to the cheapest skin: 250 - 100 = 150, not the 200 missing for the first
    // price in the list.
    EXPECT_EQ(UIBallFinish::BuyHint(100, {300, 250}), "150 coins is needed to purchase next skin.");
    // 545.7 seconds are 9 minutes and 5 whole seconds, the fraction being dropped. A time already
    // past shows as zero instead of a negative clock.
    EXPECT_EQ(UIBallHall::CountdownText(9 * 60 + 5.7), "09:05");
    EXPECT_EQ(UIBallHall::CountdownText(-3), "00:00");
}

}  // namespace
