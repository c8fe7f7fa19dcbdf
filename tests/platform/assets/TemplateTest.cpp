/*
 * Turns small JSON and text files into assets, objects and scenes and checks what comes out. The
 * content tests write their files into the fixture's data directory, which serves as the content
 * root, and load them by name without the extension. Linked is registered so that JSON can name
 * it, and it records whether its references were in place when it awoke. Failures show up in the
 * log's running error count, so tests compare it with an earlier reading. The number checks need
 * no files or engine and hand parsed values straight to the typed reads.
 */
#include <gtest/gtest.h>

#include <fstream>
#include "platform/assets/Template.h"

#include "platform/assets/AssetGroup.h"
#include "platform/assets/Content.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

// Deserialize runs before Awake on an instantiated template; the flag set in Awake keeps the
// evidence, since by the time a test looks at target both have run.
class Linked : public Component {
public:
    Ref<GameObject> target;
    std::vector<Ref<GameObject>> many;
    float speed = 1;
    std::string label;
    bool targetSetBeforeAwake = false;
    void Deserialize(const Fields& f) override {
        target = f.Object("target");
        // An entry is a path from the template's root, and the empty path stands for the root
        // itself.
        for (auto* g : f.Objects("many"))
            many.emplace_back(g);
        // Get leaves the member alone when the value does not fit, so the initialisers above
        // double as defaults.
        f.Get("speed", speed);
        f.Get("label", label);
    }
    void Awake() override { targetSetBeforeAwake = static_cast<bool>(target); }
};
PLATFORM_COMPONENT(Linked);

class ContentFixture : public testing_support::EngineFixture {
protected:
    // The content roots are shared by the whole process, so the old ones are kept for TearDown.
    // The error count is read last, so that NewErrors starts from zero for the test body.
    void SetUp() override {
        EngineFixture::SetUp();
        saved_ = Content::Roots();
        Content::SetRoots({dataDir()});
        errors_ = Log::ErrorCount();
    }
    void TearDown() override {
        Content::SetRoots(saved_);
        EngineFixture::TearDown();
    }
    // The stream is a temporary, closed at the end of its statement, so the text is on disk before
    // a load reads it.
    void Write(const std::string& rel, const std::string& text) {
        auto p = dataDir() / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    uint64_t NewErrors() const { return Log::ErrorCount() - errors_; }

private:
    std::vector<std::filesystem::path> saved_;
    uint64_t errors_ = 0;
};

TEST_F(ContentFixture, TemplateReferencesResolveBeforeAwake) {
    Write("T.json", R"({"template": {"name": "Root", "components": [
        {"type": "Linked", "target": "Panel/Button", "many": ["", "Panel"], "speed": 2.5, "label": "hi"}],
      "children": [{"name": "Panel", "children": [{"name": "Button", "layer": 5, "tag": "Btn"}]}]}})");
    AssetGroup group("test");
    auto* tpl = group.Load<Template>("T");
    ASSERT_NE(tpl, nullptr);
    GameObject* a = Instantiate(*tpl);
    // A second copy shows that references are resolved per instance: each one must point at the
    // button under its own root, not at the other's.
    GameObject* b = Instantiate(*tpl);
    auto* la = a->GetComponent<Linked>();
    auto* lb = b->GetComponent<Linked>();
    ASSERT_TRUE(la && lb);
    EXPECT_TRUE(la->targetSetBeforeAwake);
    EXPECT_EQ(la->target.get(), a->transform()->Find("Panel/Button")->gameObject());
    EXPECT_EQ(lb->target.get(), b->transform()->Find("Panel/Button")->gameObject());
    EXPECT_EQ(la->target->layer(), 5);
    EXPECT_EQ(la->target->tag(), "Btn");
    ASSERT_EQ(la->many.size(), 2u);
    EXPECT_EQ(la->many[0].get(), a);
    EXPECT_FLOAT_EQ(la->speed, 2.5f);
    EXPECT_EQ(la->label, "hi");
    EXPECT_EQ(NewErrors(), 0u);
}

TEST_F(ContentFixture, BadContentIsLoggedAndSkippedNeverFatal) {
    struct Case {
        const char* text;
        bool loads;       // the template itself loads
        size_t children;  // objects under the root that survive
    };
    // Damage costs as little as possible: an unknown component type is dropped but the child "k"
    // stays, and of the children 7 and "k" only "k" survives. JSON cut short or lacking the
    // "template" key gives no template at all.
    const Case cases[] = {
        {R"({"template": {"name": "R", "components": [{"type": "NoSuchType"}], "children": [{"name": "k"}]}})",
         true, 1},
        {R"({"template": {"name": "R", "components": [{"type": "Linked", "speed": "fast"}]}})",
         true, 0},
        {R"({"template": {"name": "R", "children": [7, {"name": "k"}]}})", true, 1},
        {R"({"template": {"name": "R", "layer": 40, "components": {"type": "Linked"}}})", true, 0},
        {R"({"template": {"name": "R", "children": [)", false, 0},
        {R"({"nottemplate": {}})", false, 0},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case gets its own asset name, Bad0, Bad1 and so on, as well as its own group.
        std::string name = "Bad" + std::to_string(i++);
        Write(name + ".json", c.text);
        uint64_t before = Log::ErrorCount();
        AssetGroup group("test");
        auto* tpl = group.Load<Template>(name);
        EXPECT_EQ(tpl != nullptr, c.loads);
        if (tpl) {
            GameObject* g = Instantiate(*tpl);
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(g->children().size(), c.children);
            // "fast" is not a number, so speed keeps its default of 1.
            if (auto* l = g->GetComponent<Linked>()) {
                EXPECT_FLOAT_EQ(l->speed, 1.0f);
            }
        }
        // Counted after both steps, because an error may be reported by the load or by the
        // instantiation.
        EXPECT_GT(Log::ErrorCount(), before);
    }
}

// A value is taken only when the member's type holds it; any other is an error naming the
// file and the key, and the member keeps its value (under UBSan, no conversion overflows).
TEST(FieldsTest, NumbersAreCheckedAsTheTypeTheyAreReadAs) {
    struct Case {
        const char* json;
        bool asInt, asFloat, asByte;
    };
    // The cases sit on the edges of the types: 3.0 is whole and passes as an int, 256 is one past
    // a byte, 2147483648 is one past a 32-bit int, and 1e39 is finite as a double but beyond the
    // largest float, about 3.4e38.
    const Case cases[] = {
        {"3", true, true, true},
        {"3.0", true, true, true},
        {"3.5", false, true, false},
        {"-1", true, true, false},
        {"256", true, true, false},
        {"2147483648", false, true, false},
        {"-2147483649", false, true, false},
        {"18446744073709551615", false, true, false},
        {"1e39", false, false, false},
        {"-1e39", false, false, false},
        {"1e300", false, false, false},
        {"\"3\"", false, false, false},
        {"true", false, false, false},
        {"null", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        nlohmann::json j = {{"v", nlohmann::json::parse(c.json)}};
        Fields f(j, "Fixture.json");
        uint64_t before = Log::ErrorCount();
        // 7 appears in none of the cases, so a member that was written by mistake cannot pass for
        // one that was left alone.
        int i = 7;
        float x = 7;
        uint8_t b = 7;
        EXPECT_EQ(f.Get("v", i), c.asInt);
        EXPECT_EQ(f.Get("v", x), c.asFloat);
        EXPECT_EQ(f.Get("v", b), c.asByte);
        if (!c.asInt) {
            EXPECT_EQ(i, 7);
        }
        if (!c.asFloat) {
            EXPECT_EQ(x, 7.0f);
        }
        if (!c.asByte) {
            EXPECT_EQ(b, 7);
        }
        // Every refused read logs exactly one error: "3.5" is refused as int and as byte, which
        // makes two, while "3" makes none.
        EXPECT_EQ(Log::ErrorCount() - before, uint64_t(!c.asInt + !c.asFloat + !c.asByte));
    }
    // The middle element does not fit a float, so the read as a whole fails and y is still 2.
    nlohmann::json vec = {{"v", {1, 1e39, 2}}};
    Vec3 v{1, 2, 3};
    EXPECT_FALSE(Fields(vec, "Fixture.json").Get("v", v));
    EXPECT_EQ(v.y, 2.0f);
}

TEST_F(ContentFixture, MalformedJsonNamesTheFileAndPosition) {
    // The doubled comma stands on the third line of the text, which is the 3 expected in the
    // message.
    Write("Broken.json", "{\n  \"template\": {\n    \"name\": \"x\",,\n  }\n}\n");
    std::string seen;
    // The listener holds a reference to the local string, so it is removed before the test ends.
    int token =
        Log::AddListener([&](const std::string& m, const std::string&, LogType) { seen += m; });
    AssetGroup group("test");
    EXPECT_EQ(group.Load<Template>("Broken"), nullptr);
    Log::RemoveListener(token);
    EXPECT_NE(seen.find("Broken.json:3:"), std::string::npos) << seen;
}

TEST_F(ContentFixture, PathsOutsideTheContentAreRefused) {
    Write("inside.txt", "ok");
    AssetGroup group("test");
    // Loading a file that exists proves the root works, so the nulls below come from the paths.
    // "a/../../inside" starts inside the root and climbs out of it.
    EXPECT_NE(group.Load<TextAsset>("inside"), nullptr);
    for (const char* bad : {"../inside", "/etc/passwd", "a/../../inside", ""})
        EXPECT_EQ(group.Load<TextAsset>(bad), nullptr) << bad;
}

TEST_F(ContentFixture, SceneLoadReplacesTheSceneButKeepsPersistentObjects) {
    Write("One.scene.json", R"({"objects": [{"name": "A"}, {"name": "B"}]})");
    Write("Two.scene.json", R"({"objects": [{"name": "C"}]})");
    ASSERT_TRUE(SceneManager::LoadScene("One"));
    GameObject::Find("A")->DontDestroyOnLoad();
    Ref<GameObject> b = GameObject::Find("B");
    // The asynchronous load takes effect in the next frame; until then B, which is not persistent,
    // is still alive.
    auto op = SceneManager::LoadSceneAsync("Two");
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(b);
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(b);
    EXPECT_NE(GameObject::Find("A"), nullptr);
    EXPECT_NE(GameObject::Find("C"), nullptr);
    EXPECT_EQ(Scene::Active().name(), "Two");
    EXPECT_FALSE(SceneManager::LoadScene("Missing"));
    EXPECT_NE(GameObject::Find("C"), nullptr);  // a failed load leaves the scene alone
}

TEST_F(ContentFixture, AssetsAreCachedUntilReleased) {
    Write("Note.txt", "first");
    AssetGroup group("test");
    auto* a = group.Load<TextAsset>("Note");
    EXPECT_EQ(group.Load<TextAsset>("Note"), a);
    // Even for a cached asset the request completes in a later frame, and it then yields the same
    // object.
    auto req = group.LoadAsync<TextAsset>("Note");
    EXPECT_FALSE(req->isDone());
    Frame();
    EXPECT_EQ(req->As<TextAsset>(), a);
    // The rewritten file goes unnoticed while the asset is cached; after Release the load reads it
    // afresh.
    Write("Note.txt", "second");
    group.Release("Note");
    EXPECT_EQ(group.Load<TextAsset>("Note")->text, "second");
}

}  // namespace
