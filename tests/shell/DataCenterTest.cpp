/*
 * Checks a store that keeps values of any type under string keys and tells its listeners when a
 * key is added, changed or removed. Most tests use a store on its own and record what the listener
 * receives; the last needs the engine fixture because it stores a real component.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "shell/DataCenter.h"
#include "support/EngineFixture.h"

using Korvo::Core::DataCenter;

namespace {

struct Seen {
    std::string key;
    DataCenter::ChangeType type;
};

// Two unrelated component types: one is stored, the other is asked for in vain.
class Module : public platform::Component {};
class Other : public platform::Component {};

TEST(DataCenterTest, SetNotifiesAddThenChangeButNotForTheSameObject) {
    DataCenter dc;
    std::vector<Seen> seen;
    std::vector<int> values;
    dc.AddOnChange([&](const std::string& k, const std::any& v, DataCenter::ChangeType t) {
        seen.push_back({k, t});
        // The pointer form of any_cast gives null for another type instead of throwing. The first
        // star reaches the stored pointer, the second its int.
        if (auto* i = std::any_cast<int*>(&v)) values.push_back(**i);
    });
    int a = 1, b = 2;
    dc.Set("k", &a);
    // The same pointer again is no change, so three calls give two events.
    dc.Set("k", &a);
    dc.Set("k", &b);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].type, DataCenter::ChangeType::Add);
    EXPECT_EQ(seen[1].type, DataCenter::ChangeType::Change);
    EXPECT_EQ(values, (std::vector<int>{1, 2}));
    EXPECT_EQ(dc.Get<int*>("k"), &b);
}

TEST(DataCenterTest, RemoveNotifiesOnlyForPresentKeysWithTheOldValue) {
    DataCenter dc;
    std::vector<Seen> seen;
    std::string removed;
    dc.AddOnChange([&](const std::string& k, const std::any& v, DataCenter::ChangeType t) {
        seen.push_back({k, t});
        if (t == DataCenter::ChangeType::Remove) removed = std::any_cast<std::string>(v);
    });
    dc.Remove("absent");
    EXPECT_TRUE(seen.empty());
    dc.Set("name", std::string("visitor"));
    dc.Remove("name");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].type, DataCenter::ChangeType::Remove);
    EXPECT_EQ(removed, "visitor");
    EXPECT_FALSE(dc.Has("name"));
}

TEST(DataCenterTest, ClearDropsValuesAndListenersSilently) {
    DataCenter dc;
    int calls = 0;
    dc.AddOnChange([&](const std::string&, const std::any&, DataCenter::ChangeType) { ++calls; });
    dc.Set("a", 1);
    // Only "a" was counted: Clear sends no Remove event, and the listener is gone before "b" is
    // set.
    dc.Clear();
    dc.Set("b", 2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(dc.Has("a"));
}

TEST(DataCenterTest, AbsentOrNullGivesNullAndAWrongTypeThrows) {
    DataCenter dc;
    EXPECT_EQ(dc.Get<int*>("none"), nullptr);
    dc.Set("null", nullptr);
    // A stored null comes back as null for a pointer type it was not stored as, where other
    // mismatches throw.
    EXPECT_EQ(dc.Get<std::string*>("null"), nullptr);
    dc.Set("n", 5);
    EXPECT_THROW(dc.Get<std::string>("n"), std::bad_any_cast);
}

class DataCenterSceneTest : public testing_support::EngineFixture {};

TEST_F(DataCenterSceneTest, SceneObjectsComeBackAsTheirRealType) {
    DataCenter dc;
    auto* m = platform::GameObject::Create("m")->AddComponent<Module>();
    // Stored as the base pointer, so Get has to find the real type at run time. std::bad_any_cast
    // derives from std::bad_cast, so the check below accepts either.
    dc.Set<platform::Component*>("Rondafel", m);
    EXPECT_EQ(dc.Get<Module*>("Rondafel"), m);
    EXPECT_THROW(dc.Get<Other*>("Rondafel"), std::bad_cast);
}

}  // namespace
