// The layout lint on small hand-made screens: each case lays out a few pictures and texts
// and names the kinds of finding it must report (none for a sound layout).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UILint.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

// Holds one canvas that every case fills anew. It has no scaler, so the numbers in the cases are
// meant as pixels of a 1080x1920 screen.
class UILintTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        canvas_ = GameObject::Create("Canvas", nullptr, true);
        canvas_->AddComponent<Canvas>();
    }

public:  // the cases build their screens through these
    // A rectangle placed by its lower-left corner inside its parent.
    GameObject* Box(GameObject* parent, const std::string& name, float x, float y, float w,
                    float h) {
        auto* g = GameObject::Create(name, parent->transform(), true);
        auto* rt = static_cast<RectTransform*>(g->transform());
        // Anchors and pivot all at the lower-left corner make x and y the distance between the two
        // corners, and sizeDelta the plain size.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->set_anchoredPosition({x, y});
        rt->sizeDelta = {w, h};
        return g;
    }
    GameObject* Picture(GameObject* parent, const std::string& name, float x, float y, float w,
                        float h, float alpha = 1) {
        GameObject* g = Box(parent, name, x, y, w, h);
        g->AddComponent<Image>()->set_color({0.5f, 0.5f, 0.5f, alpha});
        return g;
    }
    GameObject* Label(GameObject* parent, const std::string& name, float x, float y, float w,
                      float h, int size = 40) {
        GameObject* g = Box(parent, name, x, y, w, h);
        auto* t = g->AddComponent<Text>();
        t->set_text("Label");
        t->fontSize = size;
        t->alignment = TextAnchor::MiddleCenter;
        return g;
    }
    GameObject* canvas_ = nullptr;
};

// The kinds of finding, by their first word(s).
std::vector<std::string> Kinds() {
    std::vector<std::string> kinds;
    for (const std::string& f : UILint::Check({}))
        kinds.push_back(f.substr(0, f.find(':')));
    return kinds;
}

TEST_F(UILintTest, ReportsWhatAPlayerWouldSeeAsWrong) {
    using Kind = std::vector<std::string>;
    const struct {
        const char* what;
        // Takes the fixture by reference because the lambdas capture nothing. The builders must be
        // public for this: a derived test class may not reach protected members through a
        // reference to its base.
        std::function<void(UILintTest&)> build;
        Kind expected;
    } cases[] = {
        {"a label on its own button",
         [](UILintTest& t) {
             GameObject* b = t.Picture(t.canvas_, "Button", 100, 100, 400, 120);
             t.Label(b, "Text", 0, 0, 400, 120);
         },
         {}},
        {"two labels in one place",
         [](UILintTest& t) {
             // A spans 100 to 500 across and B 150 to 550, so they share 350 by 90 units.
             t.Label(t.canvas_, "A", 100, 100, 400, 100);
             t.Label(t.canvas_, "B", 150, 110, 400, 100);
         },
         {"overlap"}},
        {"a label half over a card beside it",
         [](UILintTest& t) {
             // The card ends at x = 400 and the label runs from 250 to 550: half on it, half off.
             t.Picture(t.canvas_, "Card", 100, 100, 300, 300);
             t.Label(t.canvas_, "Text", 250, 200, 300, 80);
         },
         {"overlap"}},
        {"a picture over part of a label",
         [](UILintTest& t) {
             // The stamp comes later and so lies in front, covering the label from x = 300 to its
             // end at 500.
             t.Label(t.canvas_, "Text", 100, 200, 400, 80);
             t.Picture(t.canvas_, "Stamp", 300, 180, 200, 200);
         },
         {"overlap"}},
        {"a label wholly under an opaque panel is not seen",
         [](UILintTest& t) {
             // The tag's whole area, 200 to 400 by 200 to 260, lies inside the cover. Unlike the
             // stamp above, this leaves no half-read text.
             t.Label(t.canvas_, "Tag", 200, 200, 200, 60);
             t.Picture(t.canvas_, "Cover", 100, 100, 500, 300);
         },
         {}},
        {"a popup's dimmer separates it from the screen below",
         [](UILintTest& t) {
             t.Label(t.canvas_, "Below", 100, 500, 600, 100);
             t.Picture(t.canvas_, "Dim", 0, 0, 1080, 1920, 0.5f);
             // The title ends up at y = 300 + 200 = 500, right over the label below. Only the
             // full-screen dimmer between them keeps this from being an overlap.
             GameObject* p = t.Picture(t.canvas_, "Panel", 50, 300, 900, 600);
             t.Label(p, "Title", 50, 200, 800, 100);
         },
         {}},
        {"a label leaving its panel",
         [](UILintTest& t) {
             GameObject* p = t.Picture(t.canvas_, "Panel", 100, 100, 600, 400);
             // Starts at 400 and is 400 wide in a panel of 600, so 200 units stick out.
             t.Label(p, "Text", 400, 150, 400, 80);
         },
         {"outside its panel"}},
        {"a close button on the panel's corner",
         [](UILintTest& t) {
             GameObject* p = t.Picture(t.canvas_, "Panel", 100, 100, 600, 400);
             // Sticks out by 50 to the right and above. A picture may hang over its parent's
             // corner like this, where a label leaving its panel is reported.
             t.Picture(p, "CloseBtn", 550, 350, 100, 100);
         },
         {}},
        {"a card cut by the screen's edge",
         [](UILintTest& t) { t.Picture(t.canvas_, "Card", 900, 100, 300, 300); },
         {"off screen"}},
        {"a tiny label",
         [](UILintTest& t) { t.Label(t.canvas_, "Fine print", 100, 100, 400, 40, 16); },
         {"small text"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The canvas is shared by all cases, so the last case's objects must be gone, with a frame
        // run after Destroy, before the next screen is built. Leftovers would add findings of
        // their own.
        for (auto& child : canvas_->children())
            Destroy(child.get());
        Frame();
        c.build(*this);
        EXPECT_EQ(Kinds(), c.expected);
    }
}

}  // namespace
