/*
 * Checks the tuning record in three states: freshly constructed, loaded from its authored asset,
 * and read from JSON with deliberate mistakes. The authored tests share a fixture that loads the
 * record before each test body, so a failed load stops the test there. Loading mistakes show up as
 * a rise in the log's error count, which is why tests compare the count before and after. The skin
 * catalogue and the list of names are checked for uniqueness by collecting them in sets.
 */
#include "game/arena/BallData.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "game/arena/BallConst.h"
#include "platform/assets/AssetGroup.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"

namespace {

using Korvo::Rondafel::BallData;
using Korvo::Rondafel::ShopInfo;
using Korvo::Rondafel::ShopInfoLevel;

TEST(BallDataTest, TheRecordStartsWithTheTuningDefaults) {
    BallData d;
    EXPECT_FLOAT_EQ(d.ballMaxScale, 1.63f);
    EXPECT_FLOAT_EQ(d.killRiseScale, 0.06f);
    EXPECT_FLOAT_EQ(d.moveSpeed, 17.5f);
    EXPECT_FLOAT_EQ(d.gravity, 30);
    EXPECT_FLOAT_EQ(d.adLatencyTime, 1);
    EXPECT_FLOAT_EQ(d.player_Force, 10);
    EXPECT_FLOAT_EQ(d.angle_Excess_Force, 15);
    const float angles[] = {d.angle_0_10_Force,  d.angle_10_30_Force,  d.angle_30_60_Force,
                            d.angle_60_90_Force, d.angle_90_140_Force, d.angle_140_180_Force};
    EXPECT_EQ(std::vector<float>(std::begin(angles), std::end(angles)),
              (std::vector<float>{20, 18, 16, 14, 12, 10}));
}

class AuthoredBallDataTest : public ::testing::Test {
protected:
    // The error count is read before the load, so the difference belongs to this load alone. A
    // fatal assertion in SetUp makes gtest skip the test body, so the tests can use `data` without
    // checking it.
    void SetUp() override {
        errorsBefore = platform::Log::ErrorCount();
        data = group.Load<BallData>(Korvo::Rondafel::BallConst::BallData);
        ASSERT_TRUE(data);
    }
    platform::AssetGroup group{"Rondafel"};
    BallData* data = nullptr;
    uint64_t errorsBefore = 0;
};

TEST_F(AuthoredBallDataTest, TheMatchFiguresFitTheArena) {
    EXPECT_EQ(platform::Log::ErrorCount(), errorsBefore) << "the record loaded with complaints";
    EXPECT_EQ(data->chairsNumber, 10);
    EXPECT_FALSE(data->isLockMap);
    EXPECT_FLOAT_EQ(data->ballMaxScale, 1.63f);
    EXPECT_FLOAT_EQ(data->player_Force, 10);
    // The table is indexed by whole growth steps. With a top diameter of 1.63 and a step of 0.06,
    // the largest gap is 0.63 / 0.06 = 10.5, so ten steps; indices 0 to 10 need eleven entries.
    ASSERT_GE(data->disparityForce.size(), 11u);
    EXPECT_TRUE(std::is_sorted(data->disparityForce.begin(), data->disparityForce.end()));
    // is_sorted accepts equal neighbours, so this line is what rules out a flat table.
    EXPECT_LT(data->disparityForce.front(), data->disparityForce.back());
    EXPECT_GT(data->killGold, 0);
    // There must be a prize for the last seat too, and the loop below wants each prize strictly
    // lower than the one before.
    ASSERT_GE(data->rankingGold.size(), static_cast<size_t>(data->chairsNumber));
    for (size_t r = 1; r < data->rankingGold.size(); ++r)
        EXPECT_GT(data->rankingGold[r - 1], data->rankingGold[r]) << "rank " << r;
}

TEST_F(AuthoredBallDataTest, TheCatalogueHoldsFourLevelsPerKindWithUniqueNames) {
    // One set serves all three kinds, so a name may not repeat between a person, a car and a tail
    // either. The transparent comparator lets plain C strings be looked up.
    std::set<std::string, std::less<>> names;
    const std::pair<const char*, const std::vector<ShopInfoLevel>*> kinds[] = {
        {"Person", &data->PersonShopInfos},
        {"Car", &data->CarShopInfos},
        {"Tail", &data->TailShopInfos}};
    int video = 0, trial = 0, bonus = 0;
    for (auto& [kind, levels] : kinds) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(levels->size(), 4u);
        // Restarts at 0 for each kind, because prices are compared between levels of the same
        // kind.
        int previousTopPrice = 0;
        for (size_t l = 0; l < levels->size(); ++l) {
            const auto& skins = (*levels)[l].shopInfos;
            EXPECT_GE(skins.size(), 3u);
            EXPECT_LE(skins.size(), 5u);
            // A level with no gold-priced skin leaves `lowest` at INT32_MAX, so its price check
            // passes.
            int lowest = INT32_MAX, highest = 0;
            bool hasFree = false;
            for (const ShopInfo& s : skins) {
                EXPECT_TRUE(names.emplace(s.spriteName()).second) << s.spriteName();
                EXPECT_EQ(s.sprite, "Games/Rondafel/Sprites/Skins/" + std::string(s.spriteName()));
                EXPECT_EQ(s.obj, "Games/Rondafel/Models/" + std::string(kind) + "/" +
                                     std::string(s.spriteName()));
                hasFree |= s.buyEnum == ShopInfo::BuyEnum::Free;
                if (s.buyEnum == ShopInfo::BuyEnum::Gold) {
                    lowest = std::min(lowest, s.gold);
                    highest = std::max(highest, s.gold);
                }
                // The comparison adds 0 or 1: a video skin counts when it asks for at least one
                // video, a trial skin when it has a text.
                if (s.buyEnum == ShopInfo::BuyEnum::Video) video += s.videoNumber > 0;
                if (s.buyEnum == ShopInfo::BuyEnum::Try) trial += !s.tryText.empty();
                int sum = s.skinGoldAddition + s.skinForceAddition + s.skinSpeedAddition +
                          s.skinStabilizationAddition;
                if (l == 0) {
                    EXPECT_EQ(sum, 0) << s.spriteName();
                }
                bonus += sum > 0;
            }
            if (l == 0) {
                EXPECT_TRUE(hasFree);
            }
            // The cheapest gold skin must cost more than the dearest one of the level before:
            // after a level priced 100 to 300, the next must start at 301 or above.
            EXPECT_GT(lowest, previousTopPrice) << "level " << l + 1;
            previousTopPrice = highest;
        }
    }
    // The counters run over the whole catalogue, so a single fitting skin of any kind is enough.
    EXPECT_GT(video, 0);
    EXPECT_GT(trial, 0);
    EXPECT_GT(bonus, 0);
    for (const char* fixed :
         {"hashiqi", "CarLevel_1_1", "TwLevel_1_1", "CarLevel_2_4", "CarLevel_3_2", "CarLevel_3_3"})
        EXPECT_TRUE(names.count(fixed)) << fixed;
    EXPECT_EQ(data->PersonShopInfos[0].shopInfos[0].spriteName(), "hashiqi");
    EXPECT_EQ(data->CarShopInfos[0].shopInfos[0].spriteName(), "CarLevel_1_1");
    EXPECT_EQ(data->TailShopInfos[0].shopInfos[0].spriteName(), "TwLevel_1_1");
    // The sign-in gift car can only be had on trial.
    EXPECT_EQ(data->CarShopInfos[2].shopInfos[2].buyEnum, ShopInfo::BuyEnum::Try);
}

TEST_F(AuthoredBallDataTest, TheNamesResourceHoldsEnoughDistinctNames) {
    auto* text = group.Load<platform::TextAsset>("Games/Rondafel/names");
    ASSERT_TRUE(text);
    std::set<std::string> names;
    std::stringstream in(text->text);
    // Two commas in a row give an empty name, which fails below. A single comma at the very end
    // gives no extra name.
    for (std::string name; std::getline(in, name, ',');) {
        EXPECT_FALSE(name.empty());
        // Splitting is by comma alone, so a space after a comma or a final line break would become
        // part of a name.
        EXPECT_EQ(name.find_first_of(" \n\r\t"), std::string::npos) << '"' << name << '"';
        names.insert(name);
    }
    EXPECT_GE(names.size(), 30u);
    EXPECT_GE(names.size(), static_cast<size_t>(data->chairsNumber));
}

TEST(BallDataLoadTest, ACatalogueWithRepeatedOrMissingSkinsIsReported) {
    BallData d;
    nlohmann::json j = nlohmann::json::parse(R"({
        "PersonShopInfos": [{"shopInfos": []}],
        "CarShopInfos": [{"shopInfos": [{"sprite": "S/a"}, {"sprite": "T/a", "buyEnum": 9}]}],
        "TailShopInfos": "none"})");
    uint64_t before = platform::Log::ErrorCount();
    d.Deserialize(platform::Fields(j, "test.json"));
    // An empty first level, a repeated name, an unknown price kind, a catalogue of the
    // wrong type and so no tail skin, a too short disparityForce.
    EXPECT_EQ(platform::Log::ErrorCount() - before, 6u);
    // Complaints do not drop entries: both cars stay, though "S/a" and "T/a" share the name "a",
    // the last part of their paths.
    EXPECT_EQ(d.CarShopInfos[0].shopInfos.size(), 2u);
    EXPECT_TRUE(d.TailShopInfos.empty());
}

}  // namespace
