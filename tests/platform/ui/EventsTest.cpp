/*
 * Feeds pointer, key and text input to the static EventSystem and checks what the UI components
 * make of it. Each test builds its controls on a fresh canvas, sends input in screen pixels and
 * runs frames before reading state that the UI updates. Positions given to the controls are
 * offsets from the canvas centre, so a control at (0, 0) lies under kCentre. Listeners write to
 * counters and strings local to the test, which show how often and in which order events arrived.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UILayout.h"
#include "support/EngineFixture.h"

using namespace platform;
using namespace ui_test;

namespace {

// What the match's joystick is: a component that follows a pointer from down to up.
class Stick : public Component,
              public IPointerDownHandler,
              public IDragHandler,
              public IPointerUpHandler {
public:
    void OnPointerDown(PointerEventData& e) override {
        log += "down ";
        start = e.position;
    }
    // Measures from the press, not from the previous event, so last is the whole offset however
    // many moves led to it.
    void OnDrag(PointerEventData& e) override {
        last = e.position - start;
        ++drags;
    }
    void OnPointerUp(PointerEventData&) override { log += "up "; }
    std::string log;
    Vec2 start, last;
    int drags = 0;
};

class EventsTest : public testing_support::EngineFixture {
protected:
    // The base set-up comes first because the canvas is made of objects that belong to the running
    // engine.
    void SetUp() override {
        EngineFixture::SetUp();
        canvas = MakeCanvas();
    }
    // Press and release reach the system with no frame between them, so a click must not depend on
    // a frame seeing the pointer held down.
    void Tap(Vec2 p, Vec2 release) {
        EventSystem::PointerDown(1, p);
        EventSystem::PointerUp(1, release);
        Frame();
    }
    void Tap(Vec2 p) { Tap(p, p); }
    // The listener keeps the pointer to the caller's counter, so the counter has to live as long
    // as the button can be clicked.
    Button* MakeButton(const char* name, Vec2 pos, int* clicks) {
        GameObject* g = MakeImage(name, canvas, {200, 100}, pos);
        auto* b = g->AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    GameObject* canvas = nullptr;
};

const Vec2 kCentre{540, 960};

TEST_F(EventsTest, ButtonClicksOnlyWhenReleasedOverItAndInteractable) {
    int clicks = 0;
    Button* b = MakeButton("btn", {0, 0}, &clicks);
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    // The button is 100 high and reaches 50 above the centre; the release is 540 above it.
    Tap(kCentre, {540, 1500});  // slid off before letting go
    EXPECT_EQ(clicks, 1);
    b->set_interactable(false);
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    b->set_interactable(true);
    auto* group = canvas->AddComponent<CanvasGroup>();
    // The group turns the button off from above while the button's own flag stays true, so both
    // have to be asked before a click counts.
    group->interactable = false;
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    group->interactable = true;
    // A child label hit by the pointer clicks its button.
    GameObject* label = MakeImage("label", b->gameObject(), {50, 20});
    (void)label;
    // The label covers the pointer and has no click handler of its own, so the click has to climb
    // to the button, its parent.
    Tap(kCentre);
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventsTest, ClickListenersAreAddedRemovedAndReplaced) {
    int clicks = 0;
    Button* b = MakeButton("btn", {0, 0}, &clicks);
    std::string order;
    int t1 = b->onClick.AddListener([&] { order += "1"; });
    b->onClick.AddListener([&] { order += "2"; });
    Tap(kCentre);
    EXPECT_EQ(order, "12");
    // The token from AddListener picks out one listener; the other keeps its place, so the second
    // tap adds only "2".
    b->onClick.RemoveListener(t1);
    Tap(kCentre);
    EXPECT_EQ(order, "122");
    // Replacement also drops the counter added in MakeButton, which is why three taps leave clicks
    // at 2.
    b->onClick.ReplaceListeners([&] { order += "R"; });
    Tap(kCentre);
    EXPECT_EQ(order, "122R");
    EXPECT_EQ(clicks, 2);  // the first listener went with the replacement
}

TEST_F(EventsTest, PressTintsTheButtonUntilRelease) {
    int clicks = 0;
    Button* b = MakeButton("btn", {0, 0}, &clicks);
    auto* image = b->GetComponent<Image>();
    EventSystem::PointerDown(1, kCentre);
    // The tint is read only after a frame, once the pressed state has had a chance to show.
    Frame();
    EXPECT_LT(image->tint().r, 0.9f);
    EventSystem::PointerUp(1, kCentre);
    Frame();
    EXPECT_EQ(image->tint(), Color::white());
    b->set_interactable(false);
    Frame();
    // A disabled button is recognised by its alpha, a pressed one by its darker colour.
    EXPECT_LT(image->tint().a, 0.9f);
}

TEST_F(EventsTest, TogglesFlipAndAGroupKeepsExactlyOneOn) {
    auto* groupObj = GameObject::Create("group", canvas->transform(), true);
    auto* group = groupObj->AddComponent<ToggleGroup>();
    Toggle* toggles[3];
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        std::string name = "t";
        name += std::to_string(i);  // not "t" + ...: GCC 12 warns falsely on that
        // Offsets are -200, 0 and 200, so the toggles' centres are at x = 340, 540 and 740 on the
        // screen.
        GameObject* g = MakeImage(name.c_str(), canvas, {100, 100}, {i * 200.0f - 200, 0});
        toggles[i] = g->AddComponent<Toggle>();
        // Sets the starting state silently and before the toggle joins the group, so changes
        // begins empty and holds only what the taps cause.
        toggles[i]->SetIsOnWithoutNotify(i == 0);
        toggles[i]->set_group(group);
        toggles[i]->onValueChanged.AddListener(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
    }
    Tap({740, 960});  // the third
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_FALSE(toggles[0]->isOn());
    // The toggle that was on reports off before the new one reports on, so a listener sees the old
    // choice end first.
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "2+"}));
    Tap({740, 960});  // the last one on stays on
    EXPECT_TRUE(toggles[2]->isOn());
    group->allowSwitchOff = true;
    // The same tap that did nothing above now switches the toggle off, because the group allows
    // having none on.
    Tap({740, 960});
    EXPECT_FALSE(group->AnyTogglesOn());
    // Without a group a toggle simply flips.
    toggles[1]->set_group(nullptr);
    toggles[1]->set_isOn(false);
    Tap({540, 960});
    EXPECT_TRUE(toggles[1]->isOn());
}

TEST_F(EventsTest, InputFieldTakesTextWhileSelectedAndReportsTheEndOfEditing) {
    GameObject* g = MakeImage("name", canvas, {400, 80});
    auto* field = g->AddComponent<InputField>();
    GameObject* label = GameObject::Create("Text", g->transform(), true);
    field->textComponent = label->AddComponent<Text>();
    field->characterLimit = 5;
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    EventSystem::TextInput("ignored");  // nothing selected yet
    Frame();
    EXPECT_EQ(field->text(), "");
    Tap(kCentre);
    EXPECT_TRUE(field->isFocused());
    // The limit counts characters, not bytes: "héllo" is five characters but six bytes in UTF-8. A
    // byte limit would stop at "héll", and Backspace would then leave "hél".
    EventSystem::TextInput("héllo wörld");
    EventSystem::Key("Backspace");
    Frame();
    EXPECT_EQ(field->text(), "héll");  // five characters, then one taken back
    EventSystem::Key("Return");
    Frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"héll"}));
    Tap(kCentre);
    // The point lies outside the field, which spans x 340 to 740. The edit is reported although
    // the text didn't change in between.
    Tap({100, 100});  // pressing elsewhere ends the edit too
    EXPECT_EQ(ended.size(), 2u);
    field->contentType = InputField::ContentType::IntegerNumber;
    // The filter also applies to text set from code: the letter is dropped, while the leading
    // minus and the digits stay.
    field->set_text("-12a3");
    EXPECT_EQ(field->text(), "-123");
}

TEST_F(EventsTest, DragFollowsThePointerFromDownToUp) {
    GameObject* pad = MakeImage("joystick", canvas, {400, 400});
    auto* stick = pad->AddComponent<Stick>();
    EventSystem::PointerDown(0, kCentre);
    Frame();
    for (int i = 1; i <= 5; ++i) {
        EventSystem::PointerMove(0, kCentre + Vec2{i * 20.0f, 0});
        Frame();
    }
    EventSystem::PointerUp(0, kCentre + Vec2{100, 0});
    Frame();
    EXPECT_EQ(stick->log, "down up ");
    // The full 100 pixels count, so the drag threshold only delays the first drag event and isn't
    // taken off the distance.
    EXPECT_EQ(stick->last, (Vec2{100, 0}));
    EXPECT_GE(stick->drags, 4);  // the first 10 pixels are below the drag threshold
    // Losing focus mid-drag lets go of the stick.
    EventSystem::PointerDown(0, kCentre);
    EventSystem::PointerMove(0, kCentre + Vec2{50, 0});
    // Sends the "up" that no PointerUp delivers. The move to 90 afterwards belongs to no press, so
    // last stays at 50.
    EventSystem::CancelPointers();
    EventSystem::PointerMove(0, kCentre + Vec2{90, 0});
    Frame();
    EXPECT_EQ(stick->log, "down up down up ");
    EXPECT_EQ(stick->last, (Vec2{50, 0}));
    EXPECT_FALSE(EventSystem::IsPointerDown(0));
}

TEST_F(EventsTest, ScrollViewDragMovesTheContentWithinItsBoundsAndCancelsTheButtonPress) {
    GameObject* view = MakeImage("view", canvas, {400, 400});
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = GameObject::Create("content", view->transform(), true);
    // Anchored and pivoted at the top centre, the content has y = 0 when scrolled to the top, and
    // y grows as it moves up.
    RT(content)->anchorMin = RT(content)->anchorMax = RT(content)->pivot = {0.5f, 1};
    // 1000 high in a view of 400 leaves 600 to scroll, the figure behind the expected values
    // below.
    RT(content)->sizeDelta = {400, 1000};
    scroll->content = RT(content);
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // Without inertia, and with clamped movement, the content stays where the drag left it and the
    // position can be checked exactly.
    scroll->inertia = false;
    int clicks = 0;
    GameObject* item = MakeImage("item", content, {300, 100}, {0, -100});
    RT(item)->anchorMin = RT(item)->anchorMax = {0.5f, 1};  // 100 below the content's top
    item->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);  // at the top
    Vec2 p = UILayout::ScreenRect(*item->transform()).center();
    EventSystem::PointerDown(2, p);
    Frame();
    for (int i = 1; i <= 10; ++i) {
        EventSystem::PointerMove(2, p + Vec2{0, i * 40.0f});
        Frame();
    }
    EventSystem::PointerUp(2, p + Vec2{0, 400});
    Frame();
    // The press began on the button, but the scroll view took over the pointer once it became a
    // drag, so the release is no click.
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(RT(content)->anchoredPosition().y, 400, 0.5f);
    // 400 of the 600 are scrolled; 1 means the top and 0 the bottom, so this is about 0.333.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 400.0f / 600, 1e-3f);
    // Dragging far past the end stops at the bottom of the content.
    EventSystem::PointerDown(2, kCentre);
    // A short move past the 10-pixel threshold starts the drag before the big one.
    EventSystem::PointerMove(2, kCentre + Vec2{0, 15});
    EventSystem::PointerMove(2, kCentre + Vec2{0, 900});
    EventSystem::PointerUp(2, kCentre + Vec2{0, 900});
    Frame();
    // The content was at 400 already, and 900 more would make 1300; clamping holds it at 600.
    EXPECT_NEAR(RT(content)->anchoredPosition().y, 600, 0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-3f);
    scroll->set_verticalNormalizedPosition(1);
    EXPECT_NEAR(RT(content)->anchoredPosition().y, 0, 0.5f);
}

}  // namespace
