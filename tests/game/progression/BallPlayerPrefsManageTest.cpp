/*
 * Checks the player's save data twice over: through the typed accessors of BallPlayerPrefsManage
 * and through the raw PlayerPrefs keys beneath them. Tests act as a player or an older save would,
 * by calling setters or by planting text straight into the store, then read the result from the
 * other side. Restart() stands for the next start of the game, which is where seeding and the
 * clean-up of expired trials show. Expected owned lists are computed from the catalogue by the
 * helpers, so they follow changes to its free skins. Tests of expiry move the fixed clock before
 * they restart.
 */
#include "game/progression/BallPlayerPrefsManage.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "support/ArenaModuleFixture.h"

namespace {

using Korvo::Rondafel::BallPlayerPrefsManage;
using Korvo::Rondafel::ShopInfo;
using Korvo::Rondafel::ShopInfoLevel;
using Korvo::Rondafel::SkinSelectEnum;
using platform::DateTime;
using platform::PlayerPrefs;

// The catalogue's free skins of one kind as an owned list: "a|b|".
std::string FreeList(const std::vector<ShopInfoLevel>& levels) {
    // Built in catalogue order with a separator after each name, the last one too, because the
    // tests compare it with the stored text character by character. Two free skins a and b give
    // "a|b|", none gives an empty string.
    std::string list;
    for (const ShopInfoLevel& level : levels)
        for (const ShopInfo& skin : level.shopInfos)
            if (skin.buyEnum == ShopInfo::BuyEnum::Free)
                list += std::string(skin.spriteName()) + "|";
    return list;
}

// With freeOnly unset each skin adds one; with it set a skin adds one only when it is free, the
// truth value itself being the number added.
size_t SkinCount(const std::vector<ShopInfoLevel>& levels, bool freeOnly = false) {
    size_t n = 0;
    for (const ShopInfoLevel& level : levels)
        for (const ShopInfo& skin : level.shopInfos)
            n += !freeOnly || skin.buyEnum == ShopInfo::BuyEnum::Free;
    return n;
}

// Counts the warnings logged while the action runs. The action has to finish its logging before it
// returns, since nothing is counted afterwards.
int Warnings(const std::function<void()>& action) {
    int n = 0;
    int token = platform::Log::AddListener(
        [&](const std::string&, const std::string&, platform::LogType t) {
            if (t == platform::LogType::Warning) ++n;
        });
    action();
    // The listener holds a reference to the local n, so it must be gone before this function
    // returns.
    platform::Log::RemoveListener(token);
    return n;
}

class SaveDataTest : public ArenaModuleFixture {};

// Covers the defaults of a first launch, then proves that a second start leaves changed values
// alone.
TEST_F(SaveDataTest, AFreshInstallIsSeededOnceAndKeptByTheNextStart) {
    EXPECT_EQ(prefs->Gold(), 0);
    EXPECT_EQ(prefs->nowSelfName(), "Me");
    EXPECT_TRUE(prefs->isOnShake());
    EXPECT_TRUE(prefs->isOnSound());
    EXPECT_TRUE(prefs->isOnBgm());
    EXPECT_FALSE(prefs->isWatchAwardVideo());
    EXPECT_EQ(prefs->settingBtnClickNum(), 1);
    EXPECT_EQ(prefs->awardResidueMinutes(), 10.0f);
    // The seed is also the highest value the setter lets through, as the test of the force bonus
    // shows.
    EXPECT_EQ(prefs->playerAdditionalForce(), 10);
    EXPECT_TRUE(prefs->isStartOver());
    // The screen size of the first start is stored under raw keys, hence the direct reads.
    EXPECT_EQ(PlayerPrefs::GetInt("width"), platform::Screen::width());
    EXPECT_EQ(PlayerPrefs::GetInt("height"), platform::Screen::height());
    EXPECT_EQ(prefs->nowPerson(), "hashiqi");
    EXPECT_EQ(prefs->nowCar(), "CarLevel_1_1");
    EXPECT_EQ(prefs->nowTail(), "TwLevel_1_1");
    EXPECT_EQ(prefs->ownPerson(), FreeList(data->PersonShopInfos));
    EXPECT_EQ(prefs->ownCar(), FreeList(data->CarShopInfos));
    EXPECT_EQ(prefs->ownTail(), FreeList(data->TailShopInfos));

    // Both values differ from their seeds, 0 and 10, so a second seeding during Restart() would
    // show up as a lost value.
    prefs->set_Gold(250);
    prefs->set_playerAdditionalForce(3);
    Restart();
    EXPECT_EQ(prefs->Gold(), 250);
    EXPECT_EQ(prefs->playerAdditionalForce(), 3);
    EXPECT_EQ(prefs->ownPerson(), FreeList(data->PersonShopInfos));
}

// The isStartOver key marks a finished first launch. Without it the next start seeds again, and
// that must complete a half-written save rather than append to it.
TEST_F(SaveDataTest, AFirstLaunchCutShortIsSeededAgainWithoutDuplicates) {
    // As if the first launch had been killed after writing the first owned character.
    PlayerPrefs::DeleteKey("isStartOver");
    // One free character is already there, so plain appending would yield "hashiqi|hashiqi|" at
    // the front and fail the comparison with the free list.
    PlayerPrefs::SetString("ownPerson", "hashiqi|");
    PlayerPrefs::DeleteKey("ownCar");
    PlayerPrefs::DeleteKey("ownTail");
    Restart();
    EXPECT_TRUE(prefs->isStartOver());
    EXPECT_EQ(prefs->ownPerson(), FreeList(data->PersonShopInfos));
    EXPECT_EQ(prefs->ownCar(), FreeList(data->CarShopInfos));
    EXPECT_EQ(prefs->ownTail(), FreeList(data->TailShopInfos));
}

TEST_F(SaveDataTest, TheForceBonusIsCappedAndMovedByTheStreaks) {
    struct Case {
        int written, read;
    };
    // Values above 10 are cut to 10, while lower ones pass unchanged, negative ones included:
    // there is a ceiling but no floor at zero.
    for (Case c : {Case{12, 10}, Case{10, 10}, Case{9, 9}, Case{-3, -3}}) {
        prefs->set_playerAdditionalForce(c.written);
        EXPECT_EQ(prefs->playerAdditionalForce(), c.read) << c.written;
    }
    prefs->set_playerAdditionalForce(7);
    // A streak of exactly five wins clears the bonus from 7 to 0. The bonus is set again before
    // the sixth win to show that a longer streak no longer touches it.
    prefs->set_continuousWin(5);
    EXPECT_EQ(prefs->playerAdditionalForce(), 0);
    EXPECT_EQ(prefs->continuousWin(), 5);
    prefs->set_playerAdditionalForce(7);
    prefs->set_continuousWin(6);
    EXPECT_EQ(prefs->playerAdditionalForce(), 7);
    // Two losses in a row change nothing; the third moves the bonus from 7 to 5.
    prefs->set_continuousLose(2);
    EXPECT_EQ(prefs->playerAdditionalForce(), 7);
    prefs->set_continuousLose(3);
    EXPECT_EQ(prefs->playerAdditionalForce(), 5);
    EXPECT_EQ(prefs->continuousLose(), 3);
}

// The sum has to be formed in a type wider than int and then clamped, in both directions.
TEST_F(SaveDataTest, GoldStopsAtTheEndsOfInt) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        int gold;
        // Wider than int on purpose, so that an amount such as 1LL << 40, about 1.1 million
        // million, reaches AddGold uncut.
        long long added;
        int expected;
    };
    // 2147483547 + 500 lies 400 past the maximum and stops there; kMin + 5 - 10 lies 5 below the
    // minimum and stops there too. 100 - 40 = 60 shows that ordinary sums are left alone.
    for (Case c : {Case{2147483547, 500, kMax}, Case{kMax, kMax, kMax}, Case{kMin + 5, -10, kMin},
                   Case{100, -40, 60}, Case{0, 1LL << 40, kMax}, Case{kMax, -(1LL << 40), kMin}}) {
        prefs->set_Gold(c.gold);
        prefs->AddGold(c.added);
        EXPECT_EQ(prefs->Gold(), c.expected) << c.gold << " + " << c.added;
    }
}

// The owned lists are parsed once per change: every write, of any kind, is seen.
TEST_F(SaveDataTest, OwnershipFollowsEveryChangeOfTheListsEvenAVeryLongOne) {
    std::string huge;
    for (int i = 0; i < 60000; ++i)
        huge += "Junk" + std::to_string(i) + "|";  // about 1 MB
    // Written past the save object, straight into the store, so a parsed copy kept by the object
    // must notice a change it did not make.
    PlayerPrefs::SetString("ownCar", huge);
    // The last entry of the list, found only if the whole text was parsed.
    EXPECT_TRUE(prefs->GetExistObj("Junk59999"));
    EXPECT_FALSE(prefs->GetExistObj("CarLevel_2_2"));
    prefs->AddOwnObj(SkinSelectEnum::Car, "CarLevel_2_2");
    EXPECT_TRUE(prefs->GetExistObj("CarLevel_2_2"));
    prefs->DeleteObj("Junk59999");
    EXPECT_FALSE(prefs->GetExistObj("Junk59999"));
    // Removing the key is a change as well: names parsed from the old text must not live on.
    PlayerPrefs::DeleteKey("ownCar");
    EXPECT_FALSE(prefs->GetExistObj("CarLevel_2_2"));
    // The closing separator is missing here, and the last piece still counts as an entry.
    PlayerPrefs::SetString("ownTail", "a|b");
    EXPECT_TRUE(prefs->GetExistObj("b"));
}

TEST_F(SaveDataTest, BooleansAreTrueOnlyForTheExactText) {
    struct Case {
        const char* stored;
        bool read;
    };
    // The comparison is exact: lower case, a trailing blank and empty text all read as false.
    for (Case c : {Case{"True", true}, Case{"False", false}, Case{"true", false}, Case{"", false},
                   Case{"True ", false}}) {
        PlayerPrefs::SetString("isOnShake", c.stored);
        EXPECT_EQ(prefs->isOnShake(), c.read) << '"' << c.stored << '"';
    }
    // The setter must write the very spelling the getter accepts, otherwise a switch turned on
    // would read back as off.
    prefs->set_isOnBgm(false);
    EXPECT_EQ(PlayerPrefs::GetString("isOnBgm"), "False");
    prefs->set_isOnBgm(true);
    EXPECT_EQ(PlayerPrefs::GetString("isOnBgm"), "True");
}

TEST_F(SaveDataTest, GoldListenersHearTheStoredBalanceUntilTheyLeave) {
    std::vector<int> heard;
    // The listener writes into a local vector, so it is removed by its token before the test ends.
    int token = prefs->GoldChangeAction.Add([&](int gold) { heard.push_back(gold); });
    prefs->set_Gold(500);
    prefs->set_Gold(prefs->Gold() - 200);
    prefs->GoldChangeAction.Remove(token);
    prefs->set_Gold(1);
    // 500, then 500 - 200 = 300. The later 1 is missing because the listener had left by then,
    // though the balance itself did change.
    EXPECT_EQ(heard, (std::vector<int>{500, 300}));
    EXPECT_EQ(prefs->Gold(), 1);
}

TEST_F(SaveDataTest, OwnedListsKeepDuplicatesAndDeleteObjRemovesEveryCopyOfOneKindOnly) {
    // Snapshots of the other two lists, to show that adding or deleting a car leaves them as they
    // were.
    const std::string person = prefs->ownPerson(), tail = prefs->ownTail();
    prefs->AddOwnObj(SkinSelectEnum::Car, "CarLevel_2_1");
    prefs->AddOwnObj(SkinSelectEnum::Car, "CarLevel_2_1");
    EXPECT_EQ(prefs->ownCar(), FreeList(data->CarShopInfos) + "CarLevel_2_1|CarLevel_2_1|");
    EXPECT_TRUE(prefs->GetExistObj("CarLevel_2_1"));
    // A mere beginning of an owned name: entries are compared whole, not searched for as a
    // substring.
    EXPECT_FALSE(prefs->GetExistObj("CarLevel_2"));

    // One call removes both copies and keeps the free cars in front of them in their order.
    prefs->DeleteObj("CarLevel_2_1");
    EXPECT_EQ(prefs->ownCar(), FreeList(data->CarShopInfos));
    EXPECT_FALSE(prefs->GetExistObj("CarLevel_2_1"));
    EXPECT_EQ(prefs->ownPerson(), person);
    EXPECT_EQ(prefs->ownTail(), tail);

    const std::string car = prefs->ownCar();
    prefs->DeleteObj("hashiqi");
    // The deleted name is the first entry, so what remains is the old text without its first
    // "hashiqi|".
    EXPECT_EQ(prefs->ownPerson(), person.substr(std::string("hashiqi|").size()));
    EXPECT_EQ(prefs->ownCar(), car);
    EXPECT_EQ(prefs->ownTail(), tail);
    // A name in none of the lists is a harmless no-op.
    prefs->DeleteObj("nobody");
    EXPECT_EQ(prefs->ownCar(), car);
    EXPECT_EQ(prefs->ownTail(), tail);
}

TEST_F(SaveDataTest, ADayTrialLastsUntilItsExpiryAndEndsAtTheFirstStartAfterIt) {
    // Granting a trial does three things at once: it records the expiry, adds the skin to the
    // owned list and puts it on. The expiry is three days after the fixture's clock, which
    // therefore stands at 10:00 on 22 December.
    prefs->AddTryDaysObj("CarLevel_3_3", 3);
    EXPECT_EQ(prefs->tryDaysObjs(), "|CarLevel_3_3,2026-12-25 10:00:00");
    EXPECT_TRUE(prefs->GetExistObj("CarLevel_3_3"));
    EXPECT_EQ(prefs->nowCar(), "CarLevel_3_3");

    // One second before the expiry a start must change nothing, neither ownership nor the worn car
    // nor the entry's text.
    platform::Clock::SetFixed(DateTime::FromParts(2026, 12, 25, 9, 59, 59));
    Restart();
    EXPECT_TRUE(prefs->GetExistObj("CarLevel_3_3"));
    EXPECT_EQ(prefs->nowCar(), "CarLevel_3_3");
    EXPECT_EQ(prefs->tryDaysObjs(), "|CarLevel_3_3,2026-12-25 10:00:00");

    // One second past the expiry. The trial is ended by the start, so the clock has to be moved
    // before Restart().
    platform::Clock::SetFixed(DateTime::FromParts(2026, 12, 25, 10, 0, 1));
    Restart();
    EXPECT_FALSE(prefs->GetExistObj("CarLevel_3_3"));
    EXPECT_EQ(prefs->nowCar(), "CarLevel_1_1");
    // The worn car is reset by deleting its key, and the getter then answers with the default. The
    // trial list, now empty, loses its key in the same way.
    EXPECT_FALSE(PlayerPrefs::HasKey("nowCar"));
    EXPECT_FALSE(PlayerPrefs::HasKey("TryDaysObjs"));
    EXPECT_EQ(prefs->ownCar(), FreeList(data->CarShopInfos));
}

TEST_F(SaveDataTest, AGrantedAgainDayTrialReplacesItsEntry) {
    prefs->AddTryDaysObj("CarLevel_3_3", 3);
    // The milliseconds are there to show that the stored expiry is cut to whole seconds.
    platform::Clock::SetFixed(DateTime::FromParts(2026, 12, 23, 8, 30, 0, 250));
    prefs->AddTryDaysObj("CarLevel_3_3", 4);
    // Counted from the second grant, 23 December 08:30 plus four days, not added to the first
    // expiry; the old entry is replaced and the car is listed as owned only once.
    EXPECT_EQ(prefs->tryDaysObjs(), "|CarLevel_3_3,2026-12-27 08:30:00");
    EXPECT_EQ(prefs->ownCar(), FreeList(data->CarShopInfos) + "CarLevel_3_3|");
    prefs->ClearTryDaysObj("CarLevel_3_3");
    // Clearing the last entry removes the key instead of storing an empty text.
    EXPECT_FALSE(PlayerPrefs::HasKey("TryDaysObjs"));
}

TEST_F(SaveDataTest, TheStartDropsTrialsOfSkinsNoLongerOwnedAndReadsOlderDateForms) {
    // Both cars are owned beforehand, so their trials are judged by their dates alone, unlike the
    // trail TwLevel_4_1, whose date is fine but which is not owned.
    prefs->AddOwnObj(SkinSelectEnum::Car, "CarLevel_3_3");
    prefs->AddOwnObj(SkinSelectEnum::Car, "CarLevel_2_4");
    prefs->set_nowCar("CarLevel_2_4");
    const std::string kept = "|CarLevel_3_3,12/24/2026 11:15:54 PM";
    // A malformed piece, a trial of a skin nobody owns, a future one in the en-US form, and
    // one whose expiry cannot be read.
    prefs->set_tryDaysObjs("|broken|TwLevel_4_1,2027-01-01 00:00:00" + kept +
                           "|CarLevel_2_4,22.12.2026 10:00");
    int warnings = Warnings([&] { Restart(); });
    // The surviving entry keeps its older date form to the letter; the start reads it but does not
    // rewrite it.
    EXPECT_EQ(prefs->tryDaysObjs(), kept);
    EXPECT_TRUE(prefs->GetExistObj("CarLevel_3_3"));
    // A trial whose expiry cannot be read counts as over: the car is taken away and, as it was
    // being worn, the default car returns.
    EXPECT_FALSE(prefs->GetExistObj("CarLevel_2_4"));
    EXPECT_EQ(prefs->nowCar(), "CarLevel_1_1");
    EXPECT_GE(warnings, 1);
}

TEST_F(SaveDataTest, AMatchCountTrialEndsWhenTheStartCountReachesItsEnd) {
    struct Case {
        int startNum;
        const char* carAfter;
    };
    for (Case c : {Case{7, "CarLevel_1_1"}, Case{8, "CarLevel_2_2"}}) {
        // The end of the trial goes in first, because writing the start count is what compares the
        // two. With an end of 7, a count of 7 ends the trial; a count of 8 leaves the car on, so
        // the match is by equality, not by "at least".
        prefs->set_TryCarNum(7);
        prefs->set_nowCar("CarLevel_2_2");  // on trial, not owned
        prefs->set_nowPerson("hashiqi");    // owned: stays whatever the count
        // The character's trial end equals the count in both cases, so ownership alone keeps it
        // on.
        prefs->set_TryPersonNum(c.startNum);
        prefs->set_GameStartNum(c.startNum);
        EXPECT_EQ(prefs->GameStartNum(), c.startNum);
        EXPECT_EQ(prefs->nowCar(), c.carAfter) << c.startNum;
        EXPECT_EQ(prefs->nowPerson(), "hashiqi");
    }
}

TEST_F(SaveDataTest, CatalogueQueriesFollowTheOwnedLists) {
    EXPECT_EQ(prefs->GetOwnSupremeLevel(SkinSelectEnum::Person), 1);
    prefs->set_ownTail("");
    // With nothing of the kind owned the answer is -1, distinct from the levels, which start at 1.
    EXPECT_EQ(prefs->GetOwnSupremeLevel(SkinSelectEnum::Tail), -1);
    prefs->AddOwnObj(SkinSelectEnum::Tail, "TwLevel_3_2");
    prefs->AddOwnObj(SkinSelectEnum::Tail, "CarLevel_4_1");  // not a trail: not counted
    EXPECT_EQ(prefs->GetOwnSupremeLevel(SkinSelectEnum::Tail), 3);

    std::vector<ShopInfo*> tails = prefs->GetDidntBuyObjs(SkinSelectEnum::Tail);
    // Only TwLevel_3_2 is owned among the trails, hence one fewer than all of them.
    EXPECT_EQ(tails.size(), SkinCount(data->TailShopInfos) - 1);
    // The results point into the catalogue itself and follow its order. The first trail is back
    // among them because the owned list was emptied above.
    EXPECT_EQ(tails.front(), &data->TailShopInfos[0].shopInfos[0]);

    // Without a kind the query covers characters, cars and trails, in that order. For characters
    // and cars the free skins drop out, being owned since the first launch.
    std::vector<ShopInfo*> all = prefs->GetDidntBuyObjs();
    // CarLevel_4_1, though filed under the trails, counts as owned: ownership is by name.
    EXPECT_EQ(all.size(), SkinCount(data->PersonShopInfos) -
                              SkinCount(data->PersonShopInfos, true) +
                              SkinCount(data->CarShopInfos) - SkinCount(data->CarShopInfos, true) -
                              1 + tails.size());
    EXPECT_EQ(all.back(), tails.back());
    for (ShopInfo* s : all)
        EXPECT_FALSE(prefs->GetExistObj(s->spriteName())) << s->spriteName();
}

TEST_F(SaveDataTest, ASkinsLevelIsThatOfTheVerySameCatalogueEntry) {
    // Levels are the one-based position of the group that holds the entry: index 2 gives level 3,
    // index 3 gives level 4.
    ShopInfo& car33 = data->CarShopInfos[2].shopInfos[2];
    ASSERT_EQ(car33.spriteName(), "CarLevel_3_3");
    EXPECT_EQ(car33.level(), 3);
    EXPECT_EQ(data->TailShopInfos[3].shopInfos[0].level(), 4);
    // Same sprite, but not an element of the catalogue. The level is found by the entry's
    // identity, so this one gets 0, and gets it again when asked twice.
    ShopInfo lookalike;
    lookalike.sprite = car33.sprite;
    EXPECT_EQ(lookalike.level(), 0);
    EXPECT_EQ(lookalike.level(), 0);
}

TEST_F(SaveDataTest, StoredDateTimesReadBackAndUnreadableOnesAreTheSmallest) {
    EXPECT_EQ(BallPlayerPrefsManage::GetDate("SignData"), DateTime::MinValue());
    // The 999 milliseconds are cut, not rounded: second 54 stays 54.
    BallPlayerPrefsManage::SetDate("SignData", DateTime::FromParts(2026, 12, 22, 23, 15, 54, 999));
    EXPECT_EQ(PlayerPrefs::GetString("SignData"), "2026-12-22 23:15:54");
    EXPECT_EQ(BallPlayerPrefsManage::GetDate("SignData"),
              DateTime::FromParts(2026, 12, 22, 23, 15, 54));
    PlayerPrefs::SetString("SignData", "12/22/2026 11:15:54 PM");
    EXPECT_EQ(BallPlayerPrefsManage::GetDate("SignData"),
              DateTime::FromParts(2026, 12, 22, 23, 15, 54));
    PlayerPrefs::SetString("SignData", "Dienstag, 22. Dezember 2026");
    // The unreadable text yields the smallest date and exactly one warning, so a damaged save
    // leaves a trace without flooding the log.
    EXPECT_EQ(Warnings([] {
                  EXPECT_EQ(BallPlayerPrefsManage::GetDate("SignData"), DateTime::MinValue());
              }),
              1);
}

TEST_F(SaveDataTest, VideoCountsAndPlainCountersUseTheirKeys) {
    EXPECT_EQ(prefs->GetVideoClickNum("CarLevel_2_3"), 0);
    prefs->SetVideoClickNum("CarLevel_2_3", 2);
    // The key is the prefix videoClick followed by the skin's name, giving each skin its own
    // count.
    EXPECT_EQ(PlayerPrefs::GetInt("videoClickCarLevel_2_3"), 2);
    prefs->set_gamesNumber(4);
    prefs->set_awardResidueMinutes(7.5f);
    prefs->set_settingBtnClickNum(2);
    // The raw keys are spelled out because some differ from their accessors in the case of the
    // first letter; renaming one would orphan the value in existing saves.
    EXPECT_EQ(PlayerPrefs::GetInt("GamesNumber"), 4);
    EXPECT_EQ(PlayerPrefs::GetFloat("awardResidueMinutes"), 7.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("SettingBtnClickNum"), 2);
    // A value that names no skin kind: reading yields empty text, and wearing or adding under it
    // is ignored.
    EXPECT_EQ(prefs->GetNowObj(static_cast<SkinSelectEnum>(7)), "");
    prefs->SetNowObj(static_cast<SkinSelectEnum>(7), "x");
    prefs->AddOwnObj(static_cast<SkinSelectEnum>(7), "x");
    EXPECT_FALSE(prefs->GetExistObj("x"));
}

}  // namespace
