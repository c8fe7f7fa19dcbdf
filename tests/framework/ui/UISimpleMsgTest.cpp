// The floating-message window opened from its sample template: its layer, the per-text
// limit, the rise and reuse of boxes, the hooks that only work while it is enabled, and
// closing.
#include <memory>

#include "framework/FrameworkTest.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UISimpleMsg.h"
#include "platform/assets/AssetGroup.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace {
using namespace LumBasic::UI;
using platform::GameObject;

class UISimpleMsgTest : public rondafel_test::FrameworkTest {
protected:
    // The message window is asked for by template path, so these tests go through the same manager
    // that later closes it. The frame at the end passes before a test shows its first box.
    void SetUp() override {
        FrameworkTest::SetUp();
        GameObject* canvas = GameObject::Create("Canvas", nullptr, true);
        canvas->AddComponent<platform::Canvas>();
        GameObject::Create("Main", canvas->transform(), true);
        mgr = std::make_unique<UIMgr>(&assets);
        msg = mgr->CreateUIByPath<UISimpleMsg>("Samples/UI/UISimpleMsg", true);
        ASSERT_NE(msg, nullptr);
        Frame();
    }
    void TearDown() override {
        // The manager goes before the base class tears down. Left to its member destructor, it
        // would outlive that step, because fixture members are destroyed after TearDown.
        mgr.reset();
        FrameworkTest::TearDown();
    }
    // The visible boxes of a text, oldest first.
    size_t Shown(const std::string& text) { return msg->simpleMsgDic[text].size(); }
    static std::string TextOf(GameObject* box) {
        return box->GetComponentInChildren<platform::Text>(true)->text();
    }

    // Declared before mgr, which holds its address, so the group is destroyed after the manager.
    platform::AssetGroup assets{"test"};
    std::unique_ptr<UIMgr> mgr;
    UISimpleMsg* msg = nullptr;
};

// The timeline drives the checks. The "Saved" boxes start at 0 s and 0.5 s, the third request
// comes at 1.0 s and is refused, and at 2.1 s the first box has finished while the second, 1.6 s
// old, is still rising.
TEST_F(UISimpleMsgTest, BoxesOfOneTextAreLimitedAndReusedOnceTheyHaveRisen) {
    EXPECT_EQ(msg->transform()->parent(), mgr->GetUIParent(UIType::WarningUI));
    msg->ShowSimpleMsg("Saved", 2);
    Advance(0.5f);
    msg->ShowSimpleMsg("Saved", 2);
    msg->ShowSimpleMsg("Other", 1);
    Advance(0.5f);
    msg->ShowSimpleMsg("Saved", 2);  // two boxes of this text are up already
    EXPECT_EQ(Shown("Saved"), 2u);
    // Two "Saved" boxes and one "Other": the refused call made no box, and the other text did not
    // use up the limit of "Saved".
    ASSERT_EQ(msg->ObjectPools.Pools.size(), 3u);
    GameObject* first = msg->simpleMsgDic["Saved"].front().get();
    EXPECT_EQ(TextOf(first), "Saved");
    EXPECT_EQ(first->transform()->parent(), msg->boxParent.get());
    float y = first->transform()->localPosition().y;
    EXPECT_GT(y, 0.0f);
    EXPECT_LT(y, UISimpleMsg::RiseY);

    Advance(1.1f);  // the first box has risen and gone back to the pool
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FLOAT_EQ(first->transform()->localPosition().y, UISimpleMsg::RiseY);
    EXPECT_EQ(Shown("Saved"), 1u);
    msg->ShowSimpleMsg("Saved", 2);
    EXPECT_EQ(Shown("Saved"), 2u);
    EXPECT_EQ(msg->ObjectPools.Pools.size(), 3u);
    // A reused box joins the end of the list, which keeps the order oldest first although its
    // object is the earliest one made.
    EXPECT_EQ(msg->simpleMsgDic["Saved"].back().get(), first);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FLOAT_EQ(first->transform()->localPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(first->transform()->localScale().x, 1.0f);

    Advance(2.1f);
    EXPECT_EQ(Shown("Saved"), 0u);
    EXPECT_EQ(Shown("Other"), 0u);
    msg->RemoveSimpleBox("Saved");  // nothing left to remove
    msg->RemoveSimpleBox("never shown");
}

TEST_F(UISimpleMsgTest, ADisabledWindowShowsNothing) {
    msg->gameObject()->SetActive(false);
    msg->ShowSimpleMsg("Hidden", 3);
    EXPECT_EQ(Shown("Hidden"), 0u);
    msg->gameObject()->SetActive(true);
    msg->ShowSimpleMsg("Hidden", 3);
    // One box, not two: the call made while the window was inactive was dropped rather than
    // queued.
    EXPECT_EQ(Shown("Hidden"), 1u);
    EXPECT_TRUE(msg->simpleMsgDic["Hidden"].front()->activeInHierarchy());
}

TEST_F(UISimpleMsgTest, ClosingRunsTheOpenersCallbackAndDestroysEveryBox) {
    int closed = 0;
    msg->OnCloseCall = [&] { ++closed; };
    msg->ShowSimpleMsg("A", 1);
    msg->ShowSimpleMsg("B", 1);
    // Copies of the references, because Close empties the dictionary and the boxes could not be
    // reached through it afterwards.
    platform::Ref<GameObject> a = msg->simpleMsgDic["A"].front();
    platform::Ref<GameObject> b = msg->simpleMsgDic["B"].front();
    msg->Close();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(msg->ObjectPools.Pools.empty());
    EXPECT_TRUE(msg->simpleMsgDic.empty());
    // The lists are empty as soon as Close returns, while the boxes are checked after a frame,
    // when destroyed objects are gone and their references test false.
    Frame();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(mgr->openCount(), 0u);
}

}  // namespace
