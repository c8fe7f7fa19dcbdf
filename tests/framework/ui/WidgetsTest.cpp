/*
 * Checks the small UI widgets one by one on a shared canvas: digit displays, a counting animation,
 * a progress bar, a recycling list, scroll axes, an invisible touch area and labels that follow
 * scene objects. The fixture builds a font of ten sprites, and the number tests read a display
 * back by matching the sprites in its places to those digits. Widgets that act over time are
 * driven by stepping frames, so the checks after a step depend on the frames run before it.
 * Several tests alter a widget's output by hand and then repeat a call, which shows whether the
 * widget wrote to it again.
 */
#include <fmt/format.h>
#include <memory>
#include <string>
#include <vector>

#include "framework/FrameworkTest.h"
#include "framework/ui/CircularList.h"
#include "framework/ui/Empty4Raycast.h"
#include "framework/ui/HUDMgr.h"
#include "framework/ui/NumFont.h"
#include "framework/ui/ProgressBar.h"
#include "framework/ui/SizeToDragMode.h"
#include "framework/ui/UINumGun.h"
#include "framework/ui/UINumber.h"
#include "framework/ui/UINumberX.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UIScene.h"

namespace {
using namespace LumBasic::UI;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

class WidgetsTest : public rondafel_test::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        canvas = GameObject::Create("Canvas", nullptr, true);
        canvas->AddComponent<platform::Canvas>();
        font = Make("Font")->AddComponent<NumFont>();
        for (int d = 0; d < 10; ++d) {
            // The widths run from 10 to 19, so a sprite's size also tells which digit it is.
            auto tex = std::make_shared<platform::Texture2D>(10 + d, 20);
            sprites.push_back(platform::Sprite::Create(tex));
            // The font is handed a bare pointer, and the sprites vector keeps the sprite alive.
            font->SetSprite(std::to_string(d), sprites.back().get());
        }
    }
    GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
        return GameObject::Create(name, (parent ? parent : canvas)->transform(), true);
    }
    static platform::RectTransform* Rect(GameObject* g) {
        return static_cast<platform::RectTransform*>(g->transform());
    }
    // The digit each place shows, "-" for a hidden place.
    std::string Shown(const std::vector<platform::Ref<platform::Image>>& places) const {
        std::string s;
        for (auto& p : places) {
            // A place counts as hidden when its object is inactive or when just its image is
            // disabled. A visible place whose sprite is none of the ten adds no character, so the
            // string comes out shorter and the comparison fails.
            if (!p->gameObject()->activeSelf() || !p->enabled()) {
                s += '-';
                continue;
            }
            for (int d = 0; d < 10; ++d)
                if (p->sprite() == sprites[static_cast<size_t>(d)].get())
                    s += static_cast<char>('0' + d);
        }
        return s;
    }

    GameObject* canvas = nullptr;
    NumFont* font = nullptr;
    std::vector<std::unique_ptr<platform::Sprite>> sprites;
};

TEST_F(WidgetsTest, SplitNum) {
    // Digits come most significant first, and zero still yields one digit rather than an empty
    // list.
    EXPECT_EQ(UINumBase::splitNum(0), std::vector<int>{0});
    EXPECT_EQ(UINumBase::splitNum(1203), (std::vector<int>{1, 2, 0, 3}));
    // Nine billion does not fit in 32 bits, so this fails if the value is narrowed on the way.
    EXPECT_EQ(UINumBase::splitNum(9000000000LL).size(), 10u);
}

TEST_F(WidgetsTest, NumFontDigitsOnly) {
    EXPECT_EQ(font->NumSprite(3), sprites[3].get());
    EXPECT_EQ(font->NumSprite(10), nullptr);
    EXPECT_EQ(font->NumSprite(-1), nullptr);
    // Keys that are not a single digit are accepted without effect; "12" must not overwrite the
    // sprite of 1.
    font->SetSprite("12", nullptr);
    font->SetSprite("x", nullptr);
    EXPECT_EQ(font->NumSprite(1), sprites[1].get());
}

// The number of places is fixed at five. Zeros pad on the left under right alignment, while left
// alignment hides the unused places even with zeros turned on. A negative value shows as 0, and
// 1234567 keeps its leading five digits.
TEST_F(WidgetsTest, UINumberAlignsIntoItsPlaces) {
    auto* number = Make("Number")->AddComponent<UINumber>();
    number->font = font;
    for (int i = 0; i < 5; ++i)
        number->numbers.push_back(
            Make(fmt::format("d{}", i), number->gameObject())->AddComponent<platform::Image>());
    struct Case {
        UINumber::AlignType align;
        bool zeros;
        long long value;
        std::string shown;
    } cases[] = {
        {UINumber::AlignType::rihgt, true, 42, "00042"},
        {UINumber::AlignType::rihgt, false, 42, "---42"},
        {UINumber::AlignType::left, true, 42, "42---"},
        {UINumber::AlignType::rihgt, false, -5, "----0"},
        {UINumber::AlignType::rihgt, false, 1234567, "12345"},
    };
    for (auto& c : cases) {
        number->align = c.align;
        number->showZreo = c.zeros;
        number->SetNum(c.value);
        EXPECT_EQ(Shown(number->numbers), c.shown) << c.value;
    }
    number->set_Value(7);
    // The last place holds the 7 here. Blanking it by hand makes a redraw visible: a second draw
    // would put the sprite back.
    number->numbers[4]->set_sprite(nullptr);
    number->set_Value(7);  // unchanged: not redrawn
    EXPECT_EQ(number->numbers[4]->sprite(), nullptr);
}

// This display creates its own digit objects. With three digits spaced 30 apart, right alignment
// puts the last digit at 0 and the first at -(3 - 1) * 30 = -60, centring starts at -30, and left
// alignment starts at 0.
TEST_F(WidgetsTest, UINumberXMakesAndPlacesItsDigits) {
    auto* number = Make("NumberX")->AddComponent<UINumberX>();
    number->font = font;
    number->space = 30;
    struct Case {
        UINumberX::AlignType align;
        std::vector<float> xs;
    } cases[] = {{UINumberX::AlignType::rihgt, {-60, -30, 0}},
                 {UINumberX::AlignType::center, {-30, 0, 30}},
                 {UINumberX::AlignType::left, {0, 30, 60}}};
    for (auto& c : cases) {
        number->align = c.align;
        number->SetNum(123);
        ASSERT_EQ(number->numbers.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            Vec3 p = number->numbers[i]->transform()->localPosition();
            EXPECT_FLOAT_EQ(p.x, c.xs[i]);
            EXPECT_EQ(p.y, 1);
            EXPECT_EQ(p.z, 1);
        }
    }
    // Three draws of three digits still leave three children, so existing digit objects are
    // reused.
    EXPECT_EQ(number->gameObject()->children().size(), 3u);
    EXPECT_EQ(number->gameObject()->children()[2]->name(), "2");
    EXPECT_EQ(Shown(number->numbers), "123");
    // The first digit is 1, whose sprite is 10 + 1 = 11 wide.
    EXPECT_EQ(Rect(number->numbers[0]->gameObject())->sizeDelta.x, 11);  // the sprite's size
    number->SetNum(7);
    // Places beyond the new length are hidden, not removed, so the list still has three entries.
    EXPECT_EQ(Shown(number->numbers), "7--");
}

TEST_F(WidgetsTest, UINumGunCountsUpOverItsTime) {
    auto* number = Make("Gold")->AddComponent<UINumberX>();
    number->font = font;
    auto* gun = number->gameObject()->AddComponent<UINumGun>();
    gun->num = number;
    // SetData alone shows the start value; counting begins with GunDong.
    gun->SetData(0, 100, 2);
    EXPECT_EQ(number->Value(), 0);
    gun->GunDong();
    // Five frames of 0.2 s make 1 s, half of the 2 s length, hence 50. Six more reach 2.2 s, past
    // the end, where the value stops at 100 and open turns false.
    Frames(5, 0.2f);
    EXPECT_EQ(number->Value(), 50);
    Frames(6, 0.2f);
    EXPECT_EQ(number->Value(), 100);
    EXPECT_FALSE(gun->open);
    gun->SetData(5, 9, 0);  // no length: the end at once
    gun->GunDong();
    Frame();
    EXPECT_EQ(number->Value(), 9);
}

TEST_F(WidgetsTest, ProgressBarAppliesOnlyNewValues) {
    auto* bar = Make("Bar")->AddComponent<ProgressBar>();
    auto* fill = Make("Fill")->AddComponent<platform::Image>();  // outlives the bar
    fill->set_sprite(sprites[0].get());
    bar->_value = fill;
    bar->SetText("ignored without a text");
    bar->set_Progress(0.5f);
    EXPECT_EQ(fill->fillAmount(), 0.5f);
    // Changed behind the bar's back: setting the same progress again must leave 0.2 alone.
    fill->set_fillAmount(0.2f);
    bar->set_Progress(0.5f);
    EXPECT_EQ(fill->fillAmount(), 0.2f);
    platform::Destroy(bar->gameObject());
    Frame();
    // Destroying the bar clears the sprite of the image it was given, even though that image is
    // not its child.
    EXPECT_EQ(fill->sprite(), nullptr);
}

TEST_F(WidgetsTest, CircularListReusesCellsAsItScrolls) {
    auto* list = Make("List")->AddComponent<CircularList>();
    list->_cellSize = {100, 50};
    std::vector<std::pair<int, int>> rendered;
    // Three columns by five rows, so 15 cells serve however much data there is.
    list->InitData(3, 5, [&](int cell, int data, Vec3) { rendered.emplace_back(cell, data); });
    auto* content = Rect(list->gameObject());
    EXPECT_EQ(content->pivot, (Vec2{0, 1}));
    // A 100 by 100 rect whose pivot goes from its centre to its top left corner has to shift by
    // (-50, 50) to stay where it was.
    EXPECT_EQ(content->anchoredPosition(), (Vec2{-50, 50}));  // kept in place on screen
    list->GoTo(0, 0);
    list->RefreshData(3, 100);
    // Three columns of 100 by one hundred rows of 50.
    EXPECT_EQ(content->sizeDelta, (Vec2{300, 5000}));
    ASSERT_EQ(rendered.size(), 15u);
    EXPECT_EQ(rendered[1], std::make_pair(3, 3));  // column 0, row 1
    rendered.clear();
    // A quarter of the 50 high cell is 12.5, so a move of 10 does not trigger an update.
    content->set_anchoredPosition(content->anchoredPosition() + Vec2{0, 10});
    Frame();
    EXPECT_TRUE(rendered.empty());  // less than a quarter cell
    content->set_anchoredPosition({0, 50});
    Frame();
    // One row has scrolled off the top. Its cells 0 to 2 are reused for row 5, whose data starts
    // at 5 * 3 = 15, and the other twelve cells are not rendered again.
    EXPECT_EQ(rendered, (std::vector<std::pair<int, int>>{{0, 15}, {1, 16}, {2, 17}}));
    // Counting along rows gives 1 * 3 + 2 = 5. The vertical order counts down columns of 100 and
    // gives 2 * 100 + 1 = 201.
    EXPECT_EQ(list->DataIndex(2, 1), 5);
    list->_rankType = CircularList::RankType::Vertical;
    EXPECT_EQ(list->DataIndex(2, 1), 201);
    // Column 4 wraps to 1 and row 7 to 2. Both orders then give cell 7: 2 * 3 + 1 along rows, 1 *
    // 5 + 2 down columns.
    EXPECT_EQ(list->CellIndex(4, 7), 7);
}

// An axis scrolls when the content is larger than the 400 by 400 view along it. The ScrollRect is
// found two levels up without being assigned, and a later size change is picked up on the next
// frame.
TEST_F(WidgetsTest, SizeToDragModeFollowsTheContentSize) {
    auto* view = Make("Scroll");
    Rect(view)->sizeDelta = {400, 400};
    auto* scroll = view->AddComponent<platform::ScrollRect>();
    auto* content = Make("Content", Make("Viewport", view));
    Rect(content)->sizeDelta = {300, 900};
    auto* mode = content->AddComponent<SizeToDragMode>();
    EXPECT_EQ(mode->scrollRect.get(), scroll);
    EXPECT_FALSE(scroll->horizontal);
    EXPECT_TRUE(scroll->vertical);
    Rect(content)->sizeDelta = {500, 100};
    Frame();
    EXPECT_TRUE(scroll->horizontal);
    EXPECT_FALSE(scroll->vertical);

    Make("Lonely")->AddComponent<SizeToDragMode>();
    Frame();
    // No ScrollRect stands above this object; that is logged once and does not stop the frame.
    EXPECT_EQ(Logged("[sys] scrollRect is null"), 1);
}

TEST_F(WidgetsTest, Empty4RaycastIsHitButDrawsNothing) {
    auto* area = Make("Touch");
    Rect(area)->sizeDelta = {200, 200};
    auto* empty = area->AddComponent<Empty4Raycast>();
    std::vector<platform::Vertex> vertices;
    empty->Populate(vertices, {}, platform::Color::white());
    EXPECT_TRUE(vertices.empty());
    EXPECT_EQ(platform::UIScene::Raycast({540, 960}).gameObject, area);
    // This point lies far outside the 200 by 200 area, so the touch area does not catch the whole
    // screen.
    EXPECT_EQ(platform::UIScene::Raycast({10, 10}).gameObject, nullptr);
}

TEST_F(WidgetsTest, HUDMgrKeepsTheLabelOnItsTarget) {
    // The flag is static, so a value left by an earlier test would carry over into this one.
    HUDMgr::IsOnDestroy = false;
    auto* sceneCam = GameObject::Create("SceneCamera")->AddComponent<platform::Camera>();
    sceneCam->transform()->set_position({0, 0, -10});
    auto* uiCam = GameObject::Create("UICamera")->AddComponent<platform::Camera>();
    uiCam->orthographic = true;
    // The UI camera stands 100 units away from the scene camera, so the positions can agree in
    // screen space but not in world space.
    uiCam->transform()->set_position({100, 0, -10});
    auto* ball = GameObject::Create("Ball");
    auto* label = GameObject::Create("Label");
    label->transform()->set_position({100, 0, -5});
    HUDMgr* hud = HUDMgr::Instance();
    hud->Add("ball", sceneCam, ball->transform(), uiCam, label->transform());
    // If this replaced the entry, the label would lose its target and the checks below would fail.
    hud->Add("ball", nullptr, nullptr, nullptr, nullptr);  // the first one stays
    ball->transform()->set_position({2, 1, 0});
    Frame();
    Vec3 seen = sceneCam->WorldToScreenPoint(ball->transform()->position());
    Vec3 shown = uiCam->WorldToScreenPoint(label->transform()->position());
    EXPECT_NEAR(shown.x, seen.x, 0.01);
    EXPECT_NEAR(shown.y, seen.y, 0.01);
    // The label started at z -5 before a camera at z -10, a depth of 5; following the ball changes
    // x and y on screen, not this.
    EXPECT_NEAR(shown.z, 5, 1e-3);  // its depth from the UI camera stays
    hud->Remove("ball");
    ball->transform()->set_position({-2, 0, 0});
    Frame();
    // The ball has moved to the other side, yet the label still stands at the position seen before
    // the removal.
    EXPECT_NEAR(uiCam->WorldToScreenPoint(label->transform()->position()).x, seen.x, 0.01);
}

}  // namespace
