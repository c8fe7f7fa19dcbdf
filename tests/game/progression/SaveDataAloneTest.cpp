// The save data on its own: a real settings store in a fresh folder, a catalogue read from
// authored text, and no shell, module or match running.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/progression/BallPlayerPrefsManage.h"
#include "game/progression/SkinCatalogue.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "shell/KRMain.h"
#include "support/EngineFixture.h"

namespace {

using Korvo::Rondafel::BallPlayerPrefsManage;
using Korvo::Rondafel::SkinCatalogue;
using Korvo::Rondafel::SkinSelectEnum;
using platform::PlayerPrefs;

// The catalogue part of the match data, read the way the match data reads it.
struct Catalogue : SkinCatalogue {
    // Reads the three skin lists before CheckCatalogues looks at them. The force value read first
    // becomes the seed of the player's force bonus.
    void Deserialize(const platform::Fields& f) override {
        f.Get("player_Force", player_Force);
        ReadCatalogue(f, "PersonShopInfos", PersonShopInfos);
        ReadCatalogue(f, "CarShopInfos", CarShopInfos);
        ReadCatalogue(f, "TailShopInfos", TailShopInfos);
        CheckCatalogues(f);
    }
};

// Small enough to work out by hand. Skins without a buyEnum are free, so a new save owns panda,
// cart, smoke and spark; fox costs gold, and tiger stands alone in the second group, which makes
// it level 2.
constexpr const char* kCatalogue = R"({
  "player_Force": 7,
  "PersonShopInfos": [
    {"shopInfos": [{"sprite": "Skins/panda"}, {"sprite": "Skins/fox", "buyEnum": 1, "gold": 300}]},
    {"shopInfos": [{"sprite": "Skins/tiger", "buyEnum": 2}]}],
  "CarShopInfos": [{"shopInfos": [{"sprite": "Skins/cart"}]}],
  "TailShopInfos": [{"shopInfos": [{"sprite": "Skins/smoke"}, {"sprite": "Skins/spark"}]}]
})";

class SaveDataAloneTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Filled before any save is opened, since Open() hands out a pointer to it.
        catalogue.Deserialize(platform::Fields(nlohmann::json::parse(kCatalogue), "catalogue"));
    }
    void TearDown() override {
        PlayerPrefs::Close();
        EngineFixture::TearDown();
    }
    // The save data of one start of the game on the store in the test's folder.
    BallPlayerPrefsManage* Open(bool withCatalogue = true) {
        // Closing first makes a second Open() read what reached the file, as a new start would.
        PlayerPrefs::Close();
        std::string error;
        EXPECT_TRUE(PlayerPrefs::Open((dataDir() / "settings.db").string(), error)) << error;
        auto* prefs = platform::GameObject::Create("Prefs")->AddComponent<BallPlayerPrefsManage>();
        // Handed over before Init(), which seeds a fresh save from it. The save data receives a
        // function that returns the catalogue, not the catalogue itself.
        if (withCatalogue) prefs->SetCatalogue([this]() -> SkinCatalogue* { return &catalogue; });
        prefs->Init();
        return prefs;
    }

    Catalogue catalogue;
};

TEST_F(SaveDataAloneTest, AFreshSaveIsSeededFromTheCatalogueAndReadBackAfterARestart) {
    // Confirms the premise of the suite: no shell instance exists.
    ASSERT_EQ(Korvo::Main::KRMain::Instance, nullptr);
    BallPlayerPrefsManage* prefs = Open();
    EXPECT_EQ(prefs->nowPerson(), "panda");
    EXPECT_EQ(prefs->nowCar(), "cart");
    EXPECT_EQ(prefs->nowTail(), "smoke");
    EXPECT_EQ(prefs->ownPerson(), "panda|");
    EXPECT_EQ(prefs->ownTail(), "smoke|spark|");
    EXPECT_EQ(prefs->playerAdditionalForce(), 7);
    EXPECT_EQ(prefs->GetOwnSupremeLevel(SkinSelectEnum::Person), 1);

    // Starting from 0 gold. All three changes must outlive the reopening below.
    prefs->AddGold(450);
    prefs->AddOwnObj(SkinSelectEnum::Person, "tiger");
    prefs->set_playerAdditionalForce(3);

    prefs = Open();
    EXPECT_EQ(prefs->Gold(), 450);
    EXPECT_EQ(prefs->ownPerson(), "panda|tiger|");
    EXPECT_EQ(prefs->playerAdditionalForce(), 3);
    // Owning tiger lifts the highest owned level from 1 to 2.
    EXPECT_EQ(prefs->GetOwnSupremeLevel(SkinSelectEnum::Person), 2);
    std::vector<Korvo::Rondafel::ShopInfo*> left = prefs->GetDidntBuyObjs();
    // Of the six skins four are free and tiger was added, which leaves fox.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->spriteName(), "fox");
    EXPECT_EQ(left[0]->level(), 1);
}

TEST_F(SaveDataAloneTest, WithoutACatalogueNothingIsSeededAndNothingIsLost) {
    // The first start seeds the save and stores the gold; the second runs without a catalogue on
    // the same file.
    Open()->set_Gold(80);
    BallPlayerPrefsManage* prefs = Open(false);
    EXPECT_EQ(prefs->Gold(), 80);
    EXPECT_EQ(prefs->ownPerson(), "panda|");
    // Catalogue queries have nothing to go through and answer as if no skin existed, while stored
    // values stay readable.
    EXPECT_TRUE(prefs->GetDidntBuyObjs().empty());
    EXPECT_EQ(prefs->GetOwnSupremeLevel(SkinSelectEnum::Tail), -1);
}

}  // namespace
