/*
 * Drives the skin shop on a small hand-built object tree, with the stored player data behind it
 * and recording callbacks in place of the outgoing reports. The shop creates an entry for each
 * skin of the current tab, and a click on an entry changes the store, the entry states and the
 * reports together. Tests look an entry up by its sprite name, act on it and compare all three.
 * Switching tabs replaces the entries, so they have to be looked up again afterwards.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "framework/ui/UIMgr.h"
#include "game/arena/ArenaOutlets.h"
#include "game/arena/BallConst.h"
#include "game/screens/ScreenUtil.h"
#include "game/screens/UIHintText.h"
#include "game/screens/progression/SkinInfo.h"
#include "game/screens/progression/SkinInterfaceManage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/ArenaModuleFixture.h"

namespace {

using namespace Korvo::Rondafel;

const char* kEntry = "Games/Rondafel/UI/SkinInfo";

class SkinShopTest : public ArenaModuleFixture {
protected:
    // The order matters: the callbacks are in place and the shop has its entry path and content
    // object before the first frame starts it. The second frame is needed because the entries are
    // created during the first.
    void SetUp() override {
        ArenaModuleFixture::SetUp();
        // Clearing first drops callbacks set earlier, so what the tests see comes from the two set
        // below. Both capture this fixture.
        outlets() = {};
        outlets().sendEvent = [this](const std::string& e) { events.push_back(e); };
        outlets().sendGameBuyGoods = [this](int p, int t1, int t2, int n, int cost) {
            purchases.emplace_back(p, t1, t2, n, cost);
        };
        platform::GameObject* root = platform::GameObject::Create("Shop", nullptr, true);
        content = platform::GameObject::Create("Content", root->transform(), true);
        shop = root->AddComponent<SkinInterfaceManage>();
        shop->skinInfoObj = kEntry;
        shop->contentObj = content;
        Frame();  // Start: the character tab
        Frame();  // the entries start: their buttons listen
    }
    // A miss records a failure but does not stop the test, and the null it returns would then be
    // dereferenced by callers that don't check it. The pointer is good only until the next tab
    // switch.
    SkinInfo* Entry(std::string_view name) {
        for (auto& e : shop->skinInfos)
            if (e && e->shopInfo && e->shopInfo->spriteName() == name) return e.get();
        ADD_FAILURE() << "no entry " << name;
        return nullptr;
    }
    // Counts entries marked as selected. The tests expect exactly 1, which catches a new selection
    // that leaves the old one ticked.
    int NowCount() {
        int n = 0;
        for (auto& e : shop->skinInfos)
            n += e && e->skinButtonEnum == SkinButtonEnum::Now;
        return n;
    }
    static bool Shown(const platform::Ref<platform::GameObject>& g) { return g && g->activeSelf(); }
    // A missing text gives "?", so it shows up as a failed comparison and not as a read past the
    // end.
    static std::string TextIn(const platform::Ref<platform::GameObject>& g, size_t n = 0) {
        auto texts = g->GetComponentsInChildren<platform::Text>(true);
        return n < texts.size() ? texts[n]->text() : "?";
    }

    platform::GameObject* content = nullptr;
    SkinInterfaceManage* shop = nullptr;
    std::vector<std::string> events;
    std::vector<std::tuple<int, int, int, int, int>> purchases;
};

TEST_F(SkinShopTest, EntryStatesFollowTheStoredDataAndThePriceKind) {
    struct Case {
        const char* skin;
        SkinButtonEnum state;
        int gold, video;
        const char* caption;
    } cases[] = {
        {"hashiqi", SkinButtonEnum::Now, 0, 0, ""},            // selected
        {"xiaohuangji", SkinButtonEnum::UseButton, 0, 0, ""},  // free, owned
        {"xiaozhu", SkinButtonEnum::GoldButton, 500, 0, ""},   // gold
        {"qie", SkinButtonEnum::VideoButton, 0, 3, ""},        // video: no price passed
        {"changjinglu", SkinButtonEnum::TryButton, 0, 0, "Free trial"},
    };
    ASSERT_EQ(shop->nowSkinSelectEnum, SkinSelectEnum::Person);
    size_t skins = 0;
    // Skins are grouped by level in the data but shown as one flat list, so the expected number is
    // the sum over the levels.
    for (auto& level : data->PersonShopInfos)
        skins += level.shopInfos.size();
    EXPECT_EQ(shop->skinInfos.size(), skins);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        SkinInfo* e = Entry(c.skin);
        ASSERT_TRUE(e);
        // The state is worked out here from the store and the skin alone, then compared with what
        // the entry holds, so the rule and its display are checked separately.
        auto s = SkinInterfaceManage::StateOf(*prefs, SkinSelectEnum::Person, *e->shopInfo);
        EXPECT_EQ(s.state, c.state);
        EXPECT_EQ(s.gold, c.gold);
        EXPECT_EQ(s.videoNumber, c.video);
        EXPECT_EQ(s.tryText, c.caption);
        EXPECT_EQ(e->skinButtonEnum, c.state);
        // Relies on the order of the enum: the states of skins the player can already use come
        // before GoldButton, those still to be obtained from it onwards. A new state has to be
        // placed on the right side.
        bool dimmed = c.state >= SkinButtonEnum::GoldButton;
        EXPECT_EQ(e->shadowImage->gameObject()->activeSelf(), dimmed);
        EXPECT_EQ(e->tickImage->gameObject()->activeSelf(), c.state == SkinButtonEnum::Now);
    }
    EXPECT_EQ(TextIn(Entry("xiaozhu")->goldButton), "500");
    // The video caption is split over two texts, the number watched and the number needed, which
    // together read "0/3".
    EXPECT_EQ(TextIn(Entry("qie")->videoButton, 0), "0");
    EXPECT_EQ(TextIn(Entry("qie")->videoButton, 1), "/3");
    EXPECT_EQ(NowCount(), 1);
}

TEST_F(SkinShopTest, BuyingWithExactlyThePriceOwnsAndSelectsTheSkin) {
    // Exactly the price of 500, so a check that demanded more gold than the price would fail here.
    prefs->set_Gold(500);
    SkinInfo* old = Entry("hashiqi");
    SkinInfo* bought = Entry("xiaozhu");
    bought->skinButton->onClick.Invoke();
    EXPECT_EQ(prefs->Gold(), 0);
    EXPECT_TRUE(prefs->GetExistObj("xiaozhu"));
    EXPECT_EQ(prefs->nowPerson(), "xiaozhu");
    EXPECT_EQ(bought->skinButtonEnum, SkinButtonEnum::Now);
    EXPECT_TRUE(bought->tickImage->gameObject()->activeSelf());
    EXPECT_FALSE(bought->shadowImage->gameObject()->activeSelf());
    EXPECT_EQ(old->skinButtonEnum, SkinButtonEnum::UseButton);
    EXPECT_TRUE(Shown(old->useButton));
    EXPECT_EQ(NowCount(), 1);
    ASSERT_EQ(purchases.size(), 1u);
    // The leading 1 stands for a character, where a car purchase reports 2. Then come level 1 and
    // place 4, the same pair as in the event name, a quantity of 1 and the cost of 500.
    EXPECT_EQ(purchases[0], std::make_tuple(1, 1, 4, 1, 500));
    EXPECT_EQ(events, std::vector<std::string>{"Role_1_4"});
    // Bought once: a second click on the selected entry changes nothing.
    bought->skinButton->onClick.Invoke();
    EXPECT_EQ(purchases.size(), 1u);
    EXPECT_EQ(prefs->Gold(), 0);
}

TEST_F(SkinShopTest, TooLittleGoldBuysNothingAndSaysSo) {
    // One short of the price, the closest balance that must still be refused.
    prefs->set_Gold(499);
    SkinInfo* e = Entry("xiaozhu");
    LumBasic::UI::UIMgr* mgr = WinMgr();
    ASSERT_TRUE(mgr);
    // Shows that no hint is open beforehand, so the one found after the click was opened by it.
    EXPECT_EQ(mgr->GetUIByPath(BallConst::UIHintText), nullptr);
    e->OnSkinButton();
    auto* hint = dynamic_cast<UIHintText*>(mgr->GetUIByPath(BallConst::UIHintText));
    ASSERT_TRUE(hint) << "the short-of-gold hint";
    EXPECT_EQ(hint->hintTextEnum, UIHintText::HintTextEnum::GoldInsufficient);
    EXPECT_EQ(prefs->Gold(), 499);
    EXPECT_FALSE(prefs->GetExistObj("xiaozhu"));
    EXPECT_EQ(e->skinButtonEnum, SkinButtonEnum::GoldButton);
    EXPECT_TRUE(purchases.empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(SkinShopTest, UsingAnOwnedSkinMovesTheTick) {
    // No gold is set and no purchase is expected: choosing an owned skin only moves the selection.
    Entry("tuzi")->OnSkinButton();
    EXPECT_EQ(prefs->nowPerson(), "tuzi");
    EXPECT_EQ(Entry("tuzi")->skinButtonEnum, SkinButtonEnum::Now);
    EXPECT_EQ(Entry("hashiqi")->skinButtonEnum, SkinButtonEnum::UseButton);
    EXPECT_EQ(NowCount(), 1);
    EXPECT_TRUE(purchases.empty());
}

TEST_F(SkinShopTest, VideoAndTrialEntriesDoNotReact) {
    // Plenty of gold, so a refusal below cannot come from a short balance.
    prefs->set_Gold(100000);
    SkinInfo* video = Entry("qie");
    SkinInfo* trial = Entry("changjinglu");
    EXPECT_TRUE(video->skinButton->interactable());
    EXPECT_FALSE(trial->skinButton->interactable());
    EXPECT_EQ(TextIn(trial->tryButton), "Free trial");
    // Calling the handler directly bypasses the button, so the trial entry is tested even though
    // its button is not interactable.
    video->OnSkinButton();
    trial->OnSkinButton();
    EXPECT_EQ(video->skinButtonEnum, SkinButtonEnum::VideoButton);
    EXPECT_EQ(trial->skinButtonEnum, SkinButtonEnum::TryButton);
    EXPECT_EQ(prefs->Gold(), 100000);
    EXPECT_EQ(prefs->nowPerson(), "hashiqi");
}

TEST_F(SkinShopTest, SwitchingTabsRebuildsTheEntriesFromTheStore) {
    shop->ChangeSkinSelect(false, SkinSelectEnum::Car);  // a toggle turning off: nothing
    EXPECT_EQ(shop->nowSkinSelectEnum, SkinSelectEnum::Person);
    shop->ChangeSkinSelect(true, SkinSelectEnum::Car);
    EXPECT_EQ(shop->nowSkinSelectEnum, SkinSelectEnum::Car);
    EXPECT_EQ(Entry("CarLevel_1_1")->skinButtonEnum, SkinButtonEnum::Now);
    // Changed while the car tab is showing, so no character entry exists to be updated. The right
    // tick after switching back proves that the states are read from the store again.
    prefs->set_nowPerson("tuzi");  // changed elsewhere meanwhile
    shop->ChangeSkinSelect(true, SkinSelectEnum::Person);
    Frame();  // the car entries go at the end of the frame
    EXPECT_EQ(content->transform()->childCount(), static_cast<int>(shop->skinInfos.size()));
    EXPECT_EQ(Entry("tuzi")->skinButtonEnum, SkinButtonEnum::Now);
    EXPECT_EQ(Entry("hashiqi")->skinButtonEnum, SkinButtonEnum::UseButton);
    EXPECT_EQ(NowCount(), 1);
}

TEST_F(SkinShopTest, ACarPurchaseIsReportedByLevelAndPlace) {
    shop->ChangeSkinSelect(true, SkinSelectEnum::Car);
    prefs->set_Gold(2000);
    Entry("CarLevel_2_4")->OnSkinButton();
    EXPECT_EQ(prefs->nowCar(), "CarLevel_2_4");
    ASSERT_EQ(purchases.size(), 1u);
    // For a car the level and place are the two numbers in its name: CarLevel_2_4 gives 2 and 4,
    // and the event Car_2_4.
    EXPECT_EQ(purchases[0], std::make_tuple(2, 2, 4, 1, 2000));
    EXPECT_EQ(events, std::vector<std::string>{"Car_2_4"});
    // Starting from -1 shows that both outputs are written, also for a name that is not in the
    // list, which gives 0 and 0.
    int level = -1, sort = -1;
    SkinInfo::GetLevelIDofSortID(data->CarShopInfos, "CarLevel_2_3", level, sort);
    EXPECT_EQ(std::make_pair(level, sort), std::make_pair(2, 3));
    SkinInfo::GetLevelIDofSortID(data->CarShopInfos, "hashiqi", level, sort);
    EXPECT_EQ(std::make_pair(level, sort), std::make_pair(0, 0));
}

// The first bonus that isn't zero wins, in the order force, gold, speed, stabilization. A skin
// with force 5 and gold 20 shows "+5" alone. Only gold is shown as a percentage, and without a
// bonus the icon is -1 and the text empty.
TEST_F(SkinShopTest, TheBadgeShowsOnlyTheFirstBonus) {
    struct Case {
        int force, gold, speed, stab;
        int icon;
        const char* text;
    } cases[] = {
        {5, 20, 0, 0, 1, "+5"}, {0, 20, 3, 0, 0, "+20%"}, {0, 0, 3, 4, 2, "+3"},
        {0, 0, 0, 4, 3, "+4"},  {0, 0, 0, 0, -1, ""},
    };
    for (const Case& c : cases) {
        ShopInfo skin;
        skin.skinForceAddition = c.force;
        skin.skinGoldAddition = c.gold;
        skin.skinSpeedAddition = c.speed;
        skin.skinStabilizationAddition = c.stab;
        SkinInfo::Skill s = SkinInfo::SkillOf(skin);
        EXPECT_EQ(s.icon, c.icon);
        EXPECT_EQ(s.text, c.text);
    }
    // Entries show the badge after their start; a skin without bonus hides it.
    Frame();
    EXPECT_TRUE(Entry("xiongmao")->skillObj->activeSelf());
    EXPECT_EQ(Entry("xiongmao")->skillText->text(), "+2");
    EXPECT_FALSE(Entry("hashiqi")->skillObj->activeSelf());
}

}  // namespace
