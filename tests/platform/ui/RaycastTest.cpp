/*
 * Stacks overlapping images on the middle of the screen and checks which one a pointer reaches.
 * Hit turns a cast into the name of the front object, so each step compares one name. The tests
 * change order, flags or masks on a live scene and cast again without running a frame, so such a
 * change has to count at once.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/UIScene.h"
#include "support/EngineFixture.h"

using namespace platform;
using namespace ui_test;

namespace {

class RaycastTest : public testing_support::EngineFixture {
protected:
    // A cast that meets nothing has a null gameObject; it becomes an empty name, so a miss is
    // compared like a hit.
    static const char* Hit(Vec2 p) {
        RaycastResult r = UIScene::Raycast(p);
        return r.gameObject ? r.gameObject->name().c_str() : "";
    }
};

// The middle of a 1080x1920 screen, where MakeImage puts an image when no position is given.
const Vec2 kCentre{540, 960};

TEST_F(RaycastTest, HigherSortingOrderWinsThenLaterSiblings) {
    GameObject* low = MakeCanvas("Low", 5);
    GameObject* high = MakeCanvas("High", 10);
    // Made before the images on the low canvas, so its win comes from the canvas order and not
    // from being made last.
    MakeImage("onHigh", high, {100, 100});
    MakeImage("onLow", low, {100, 100});
    MakeImage("onLowLater", low, {100, 100});
    EXPECT_STREQ(Hit(kCentre), "onHigh");
    high->GetComponent<Canvas>()->sortingOrder = 1;
    EXPECT_STREQ(Hit(kCentre), "onLowLater");
    // 140 above the centre, while the images reach only 50.
    EXPECT_STREQ(Hit({540, 1100}), "");  // outside every rectangle
    auto all = UIScene::RaycastAll(kCentre);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2].gameObject->name(), "onHigh");
}

TEST_F(RaycastTest, NestedCanvasOverridesItsParentsOrder) {
    GameObject* root = MakeCanvas("Root", 0);
    GameObject* popup = GameObject::Create("Popup", root->transform(), true);
    // The popup fills the root, which keeps its child on the screen's centre.
    RT(popup)->anchorMin = {0, 0};
    RT(popup)->anchorMax = {1, 1};
    RT(popup)->sizeDelta = {0, 0};
    MakeImage("inPopup", popup, {100, 100});
    MakeImage("after", root, {100, 100});
    EXPECT_STREQ(Hit(kCentre), "after");
    // Without a canvas of its own the popup lost to its later sibling; order 3 now beats the
    // root's 0.
    auto* nested = popup->AddComponent<Canvas>();
    nested->overrideSorting = true;
    nested->sortingOrder = 3;
    EXPECT_STREQ(Hit(kCentre), "inPopup");
    nested->overrideSorting = false;  // back in its parent's order
    EXPECT_STREQ(Hit(kCentre), "after");
}

TEST_F(RaycastTest, RaycastTargetsGroupsAndInactiveObjectsLetPointersThrough) {
    GameObject* canvas = MakeCanvas();
    MakeImage("back", canvas, {300, 300});
    GameObject* panel = GameObject::Create("panel", canvas->transform(), true);
    GameObject* front = MakeImage("front", panel, {100, 100});
    EXPECT_STREQ(Hit(kCentre), "front");
    front->GetComponent<Image>()->raycastTarget = false;
    EXPECT_STREQ(Hit(kCentre), "back");
    front->GetComponent<Image>()->raycastTarget = true;
    // The group sits on the parent, so its setting has to reach the image below it. The panel has
    // no image and cannot be hit itself.
    auto* group = panel->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_STREQ(Hit(kCentre), "back");
    group->blocksRaycasts = true;
    group->set_alpha(0);  // invisible but still blocking
    EXPECT_STREQ(Hit(kCentre), "front");
    panel->SetActive(false);
    EXPECT_STREQ(Hit(kCentre), "back");
    panel->SetActive(true);
    front->GetComponent<Image>()->set_enabled(false);
    EXPECT_STREQ(Hit(kCentre), "back");
}

TEST_F(RaycastTest, MaskClipsWhatIsHitToItsRectangle) {
    GameObject* canvas = MakeCanvas();
    GameObject* viewport = MakeImage("viewport", canvas, {100, 100});
    viewport->AddComponent<RectMask2D>();
    MakeImage("content", viewport, {100, 600});
    EXPECT_STREQ(Hit(kCentre), "content");
    // The content reaches up to 960 + 300 and would be hit at 1160, but the mask ends at 960 + 50.
    EXPECT_STREQ(Hit({540, 960 + 200}), "");  // content outside the viewport is cut away
}

}  // namespace
