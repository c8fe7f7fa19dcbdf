/*
 * Checks two ways of filling plain records from text: JSON documents read through ConfigManager
 * and ConfigTool, and XML written and read by XmlTool. JSON records pull their members out by key
 * in ToConfig, while XML records list their members once in Xml, which serves both saving and
 * loading. The config tests cover caching by document name and the difference between missing and
 * unreadable documents. The remaining tests pin down which values are refused, and that a refused
 * or absent value leaves its output as it was.
 */
#include <string>
#include <vector>

#include "framework/FrameworkTest.h"
#include "framework/TempContent.h"
#include "framework/common/ConfigManager.h"
#include "framework/common/XmlTool.h"

namespace tables {
using LumBasic::Common::ConfigTool;
using LumBasic::Common::IToConfig;

struct Reward : IToConfig {
    int gold = 0;
    std::string item;
    // A key that is absent leaves its member alone, so {"gold": 2} gives a reward with an empty
    // item.
    void ToConfig(const nlohmann::json& d) override {
        ConfigTool::Safe2Value(d, "gold", gold);
        ConfigTool::Safe2Value(d, "item", item);
    }
};

struct ShopTable : IToConfig {
    // No test document holds -1, so this default shows that a record was never filled.
    int version = -1;
    bool open = false;
    double rate = 0;
    std::string title = "untitled";
    std::vector<int> prices;
    Reward first;
    std::vector<Reward> rewards;
    void ToConfig(const nlohmann::json& d) override {
        ConfigTool::Safe2Value(d, "version", version);
        ConfigTool::Safe2Value(d, "open", open);
        ConfigTool::Safe2Value(d, "rate", rate);
        ConfigTool::Safe2Value(d, "title", title);
        ConfigTool::Safe2Value(d, "prices", prices);
        // A nested record is filled through its own ToConfig, and the vector below does the same
        // for each element.
        ConfigTool::Safe2Value(d, "first", first);
        ConfigTool::Safe2Value(d, "rewards", rewards);
    }
};

struct RewardList : IToConfig {
    std::vector<Reward> all;
    // A null key reads the document itself, which here must be an array, instead of one of its
    // members.
    void ToConfig(const nlohmann::json& d) override { ConfigTool::Safe2Value(d, nullptr, all); }
};

}  // namespace tables

namespace {
using namespace LumBasic::Common;
using tables::Reward;
using tables::RewardList;
using tables::ShopTable;

class ConfigManagerTest : public rondafel_test::FrameworkTest {
protected:
    // "rate" is a JSON integer read into a double, and the second reward has no item. Broken.json
    // stops in the middle of a value. WrongType.json is valid JSON with a usable version ahead of
    // a string where an array is expected.
    ConfigManagerTest() {
        content.Write("Configs/ShopTable.json",
                      R"({"version": 3, "open": true, "rate": 2, "title": "Shop",
                          "prices": [10, 20], "first": {"gold": 5},
                          "rewards": [{"gold": 1, "item": "hat"}, {"gold": 2}]})");
        content.Write("Configs/Rewards.json", R"([{"gold": 7}, {"item": "car"}])");
        content.Write("Configs/Broken.json", R"({"version": )");
        content.Write("Configs/WrongType.json", R"({"version": 4, "prices": "ten"})");
    }
    rondafel_test::TempContent content;
    // Must stay declared before configs, whose initializer uses it.
    platform::AssetGroup group{"config-test"};
    ConfigManager configs{"Configs", group};
};

TEST_F(ConfigManagerTest, LoadsTheTypesDocumentOnceAndAgainAfterClear) {
    // Without a name, the type's own name without its namespace picks the document, here
    // ShopTable.json.
    auto shop = configs.Get<ShopTable>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->version, 3);
    EXPECT_TRUE(shop->open);
    EXPECT_EQ(shop->rate, 2.0);
    EXPECT_EQ(shop->title, "Shop");
    EXPECT_EQ(shop->prices, (std::vector<int>{10, 20}));
    EXPECT_EQ(shop->first.gold, 5);
    ASSERT_EQ(shop->rewards.size(), 2u);
    EXPECT_EQ(shop->rewards[0].item, "hat");
    EXPECT_EQ(shop->rewards[1].gold, 2);
    // A second Get returns the cached record; only after Clear is a new one built from the
    // document.
    EXPECT_EQ(configs.Get<ShopTable>(), shop);
    configs.Clear();
    auto again = configs.Get<ShopTable>();
    EXPECT_NE(again, shop);
    EXPECT_EQ(again->version, 3);
}

TEST_F(ConfigManagerTest, TopLevelArrayWithNoKey) {
    auto list = configs.Get<RewardList>("Rewards");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->all.size(), 2u);
    EXPECT_EQ(list->all[0].gold, 7);
    EXPECT_EQ(list->all[1].item, "car");
}

TEST_F(ConfigManagerTest, MissingDocumentIsReportedAtEveryTry) {
    EXPECT_EQ(configs.Get<ShopTable>("Nope"), nullptr);
    // A missing document is not remembered, so the second try looks again and logs again.
    EXPECT_EQ(configs.Get<ShopTable>("Nope"), nullptr);
    EXPECT_EQ(Logged("[tvq]Config path no exists:Configs/Nope.json"), 2);
}

TEST_F(ConfigManagerTest, UnreadableDocumentsLeaveTheRecordAtItsDefaults) {
    for (const char* name : {"Broken", "WrongType"}) {
        auto table = configs.Get<ShopTable>(name);
        ASSERT_NE(table, nullptr) << name;
        // WrongType has a good version of 4 before the bad prices, yet -1 is expected: a read that
        // fails halfway must not hand out a partly filled record.
        EXPECT_EQ(table->version, -1) << name;
        EXPECT_EQ(Logged(std::string("[tvq]") + name + "convert fail!"), 1) << name;
        // Unlike a missing document, an unreadable one is cached, and later calls get the same
        // default record.
        EXPECT_EQ(configs.Get<ShopTable>(name), table) << name;
    }
}

TEST_F(ConfigManagerTest, NameCachedWithAnotherTypeThrows) {
    // Caches the name as a ShopTable, so asking for it as another type has to throw instead of
    // returning a record of the wrong type.
    configs.Get<ShopTable>();
    EXPECT_THROW(configs.Get<RewardList>("ShopTable"), std::bad_cast);
}

TEST(ConfigToolTest, AbsentKeysLeaveOutputsAndWrongTypesThrow) {
    auto doc = nlohmann::json::parse(
        R"({"n": "5", "b": 1, "s": 2, "d": "x", "big": 4294967296, "list": [1, "2"],
            "frac": 1.5, "records": {"gold": 1}})");
    // The outputs start at values other than their types' defaults, so a read that reset them for
    // an absent key would show.
    int n = 9;
    bool b = true;
    std::string s = "keep";
    double d = 0.25;
    std::vector<int> list{1};
    Reward r;
    r.gold = 3;
    std::vector<Reward> rs(2);
    ConfigTool::Safe2Value(doc, "absent", n);
    ConfigTool::Safe2Value(doc, "absent", b);
    ConfigTool::Safe2Value(doc, "absent", s);
    ConfigTool::Safe2Value(doc, "absent", d);
    ConfigTool::Safe2Value(doc, "absent", list);
    ConfigTool::Safe2Value(doc, "absent", r);
    ConfigTool::Safe2Value(doc, "absent", rs);
    EXPECT_EQ(n, 9);
    EXPECT_TRUE(b);
    EXPECT_EQ(s, "keep");
    EXPECT_EQ(d, 0.25);
    EXPECT_EQ(list, std::vector<int>{1});
    EXPECT_EQ(r.gold, 3);
    EXPECT_EQ(rs.size(), 2u);

    EXPECT_THROW(ConfigTool::Safe2Value(doc, "n", n), ConfigConvertError);
    // A fraction is refused, not cut down to 1.
    EXPECT_THROW(ConfigTool::Safe2Value(doc, "frac", n), ConfigConvertError);
    // 4294967296 is 2 to the power 32 and does not fit a 32-bit int; it must throw instead of
    // wrapping to 0.
    EXPECT_THROW(ConfigTool::Safe2Value(doc, "big", n), ConfigConvertError);
    // Numbers and booleans are not interchangeable: 1 does not count as true.
    EXPECT_THROW(ConfigTool::Safe2Value(doc, "b", b), ConfigConvertError);
    EXPECT_THROW(ConfigTool::Safe2Value(doc, "s", s), ConfigConvertError);
    EXPECT_THROW(ConfigTool::Safe2Value(doc, "d", d), ConfigConvertError);
    EXPECT_THROW(ConfigTool::Safe2Value(doc, "list", list), ConfigConvertError);
    // A single object is not taken as a list of one record.
    EXPECT_THROW(ConfigTool::Safe2Value(doc, "records", rs), ConfigConvertError);
    // The null key means the whole document, which is an object here and so no list.
    EXPECT_THROW(ConfigTool::Safe2Value(doc, nullptr, rs), ConfigConvertError);
    EXPECT_EQ(list, std::vector<int>{1});  // a failed read assigns nothing
}

struct Level {
    int id = 0;
    std::string name;
    // Fields are passed by reference because the same calls write the members on saving and fill
    // them on loading.
    void Xml(XmlArchive& ar) {
        ar.Field("Id", id);
        ar.Field("Name", name);
    }
};
enum class Slot { Person = 0, Car = 1, Tail = 2 };
struct Catalogue {
    bool enabled = false;
    float scale = 0;
    double price = 0;
    Slot slot = Slot::Person;
    std::string title;
    std::vector<int> counts;
    // std::vector<bool> yields proxy objects instead of bool references, so its elements cannot be
    // bound the way those of the other vectors are.
    std::vector<bool> flags;
    Level best;
    std::vector<Level> levels;
    void Xml(XmlArchive& ar) {
        ar.Field("Enabled", enabled);
        ar.Field("Scale", scale);
        ar.Field("Price", price);
        ar.Field("Slot", slot);
        ar.Field("Title", title);
        ar.Field("Counts", counts);
        ar.Field("Flags", flags);
        ar.Field("Best", best);
        ar.Field("Levels", levels);
    }
};

// Adds nothing to the base fixture, which is needed for the log counts.
class XmlToolTest : public rondafel_test::FrameworkTest {};

TEST_F(XmlToolTest, RoundTripKeepsEveryMember) {
    Catalogue c;
    c.enabled = true;
    // 0.1 has no exact float form, and the value is compared for equality below, so the text must
    // carry enough digits to restore the same float.
    c.scale = 0.1f;
    c.price = 2.5;
    c.slot = Slot::Tail;
    // These characters have meaning in XML and must be escaped on writing and restored on reading.
    c.title = "a < b & \"c\"";
    c.counts = {1, 2};
    c.flags = {true, false};
    c.best = {7, "gold"};
    c.levels = {{1, "one"}, {2, "two"}};
    auto xml = XmlTool::SaveToXml(&c, "Shop");
    ASSERT_TRUE(xml);
    EXPECT_NE(xml->find("<Shop>"), std::string::npos);
    EXPECT_NE(xml->find("<Counts>"), std::string::npos);
    // List elements are named after their type: int for a number, Level for a record.
    EXPECT_NE(xml->find("<int>2</int>"), std::string::npos);
    EXPECT_NE(xml->find("<Level>"), std::string::npos);
    // The root is <Shop>, not <Catalogue>, so loading must not insist on the type's name.
    auto back = XmlTool::LoadFromXml<Catalogue>(*xml);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->enabled);
    EXPECT_EQ(back->scale, 0.1f);
    EXPECT_EQ(back->price, 2.5);
    EXPECT_EQ(back->slot, Slot::Tail);
    EXPECT_EQ(back->title, c.title);
    EXPECT_EQ(back->counts, c.counts);
    EXPECT_EQ(back->flags, c.flags);
    EXPECT_EQ(back->best.name, "gold");
    ASSERT_EQ(back->levels.size(), 2u);
    EXPECT_EQ(back->levels[1].id, 2);
    EXPECT_EQ(back->levels[1].name, "two");
    // Without a given name the root takes the type's name.
    EXPECT_NE(XmlTool::SaveToXml(&c)->find("<Catalogue>"), std::string::npos);
}

TEST_F(XmlToolTest, NothingInNothingOut) {
    // The pointer is typed so that the template can deduce the record type from a null argument.
    const Catalogue* none = nullptr;
    EXPECT_FALSE(XmlTool::SaveToXml(none, "Shop"));
    EXPECT_EQ(XmlTool::LoadFromXml<Catalogue>(""), nullptr);
    // Elements that are absent leave their members at the defaults.
    auto partial = XmlTool::LoadFromXml<Catalogue>("<Catalogue><Price>3</Price></Catalogue>");
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->price, 3.0);
    EXPECT_EQ(partial->title, "");
}

TEST_F(XmlToolTest, BadTextIsReportedNotThrown) {
    // The first text is malformed because <Price> is never closed. The second is well formed but
    // holds a word where a number is needed. Both give null and one log line.
    EXPECT_EQ(XmlTool::LoadFromXml<Catalogue>("<Catalogue><Price>3</Catalogue>"), nullptr);
    EXPECT_EQ(XmlTool::LoadFromXml<Catalogue>("<Catalogue><Price>cheap</Price></Catalogue>"),
              nullptr);
    EXPECT_EQ(Logged("[tvq]XmlTool"), 1);
    EXPECT_EQ(Logged("[tvq]element <Price> holds \"cheap\", expected a number"), 1);
}

}  // namespace
