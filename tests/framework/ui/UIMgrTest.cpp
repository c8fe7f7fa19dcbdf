// The window manager on a live engine: layers, identifiers, onlyOne, the hidden cache,
// forced closes, close callbacks and asynchronous loads.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "framework/ui/UIBase.h"
#include "framework/ui/UIMgr.h"
#include "platform/assets/AssetGroup.h"
#include "platform/assets/Content.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/ui/Canvas.h"
#include "support/EngineFixture.h"

using LumBasic::UI::UIBase;
using LumBasic::UI::UIMgr;
using LumBasic::UI::UIType;

namespace {

// A window that hides for reuse.
class HiddenWindow : public UIBase {
public:
    // The value 1 makes an ordinary Close hide the window and keep it for the next request; a
    // forced close still destroys it.
    int CloseType() const override { return 1; }
    UIType uiType() const override { return UIType::TopUI; }
};
// Registers the class under its name, which is how the "type" entry in Hidden.json finds it.
PLATFORM_COMPONENT(HiddenWindow);

class UIMgrTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The content roots are shared by the process, so they are saved here and put back in
        // TearDown.
        roots_ = platform::Content::Roots();
        // Requests leave out the extension: "UI/Plain" loads this file. It names no window
        // component, so the UIBase the tests find on it is added when the window is created.
        Write(
            "UI/Plain.json",
            R"({"template": {"name": "Plain", "rect": {"anchorMin": [0,0], "anchorMax": [1,1]}}})");
        Write("UI/Hidden.json",
              R"({"template": {"name": "Hidden", "rect": {"anchorMin": [0,0], "anchorMax": [1,1]},
                  "components": [{"type": "HiddenWindow"}]}})");
        platform::Content::SetRoots({dir_.path()});
        // Canvas and Main have to exist before the manager is constructed, because it builds its
        // layers below "Canvas/Main".
        platform::GameObject* canvas = platform::GameObject::Create("Canvas", nullptr, true);
        canvas->AddComponent<platform::Canvas>();
        canvas->AddComponent<platform::CanvasScaler>();
        platform::GameObject::Create("Main", canvas->transform(), true);
        mgr_ = std::make_unique<UIMgr>(&assets_);
    }
    void TearDown() override {
        // The manager goes before the engine is torn down, since it works on live game objects.
        mgr_.reset();
        platform::Content::SetRoots(roots_);
        EngineFixture::TearDown();
    }
    void Write(const std::string& rel, const std::string& text) {
        auto file = dir_.path() / rel;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream is closed at the end of the statement, so the file is complete when
        // Write returns.
        std::ofstream(file) << text;
    }

    testing_support::TempDir dir_;
    std::vector<std::filesystem::path> roots_;
    // Declared before mgr_, which holds a pointer to it, so it also outlives the manager when the
    // members are destroyed.
    platform::AssetGroup assets_{"test"};
    std::unique_ptr<UIMgr> mgr_;
};

TEST_F(UIMgrTest, LayersUnderMainInOrderWithDepthsAndSorting) {
    ASSERT_TRUE(mgr_->ready());
    platform::Transform* main = platform::GameObject::Find("Canvas/Main")->transform();
    ASSERT_EQ(main->childCount(), 9);
    const char* names[] = {"HUDUI",    "SceneBack", "SceneUI",   "WindowUI", "WarningUI",
                           "BannerUI", "LoadingUI", "DisplayUI", "TopUI"};
    for (int i = 0; i < 9; ++i) {
        platform::Transform* layer = main->GetChild(i);
        EXPECT_EQ(layer->gameObject()->name(), names[i]);
        EXPECT_EQ(layer->gameObject()->layer(), 5);
        // Depth falls by 100 per layer: HUDUI lies at 200, SceneUI at 0 and TopUI at -600.
        EXPECT_FLOAT_EQ(layer->localPosition().z, 200.0f - 100.0f * static_cast<float>(i));
        auto* canvas = layer->gameObject()->GetComponent<platform::Canvas>();
        // The first two layers have no canvas of their own; the other seven do.
        EXPECT_EQ(canvas != nullptr, i >= 2) << names[i];
    }
    EXPECT_EQ(main->GetChild(2)->gameObject()->GetComponent<platform::Canvas>()->sortingOrder, 0);
    // Sorting starts at 0 on SceneUI, the first layer with a canvas, and has reached 600 on TopUI
    // six layers later.
    EXPECT_EQ(main->GetChild(8)->gameObject()->GetComponent<platform::Canvas>()->sortingOrder, 600);
    // A type value without a layer gives null instead of a fallback parent.
    EXPECT_EQ(mgr_->GetUIParent(static_cast<UIType>(7)), nullptr);
}

TEST_F(UIMgrTest, OnlyOneReturnsTheOpenWindowOtherwiseNewIdentifiers) {
    platform::GameObject* a = mgr_->CreateUIByPath("UI/Plain", true);
    // With onlyOne set, the open window is returned and no identifier is used up, which is why the
    // next new window gets 2.
    platform::GameObject* b = mgr_->CreateUIByPath("UI/Plain", true);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->GetComponent<UIBase>()->GUID, 1);
    // A window that names no layer of its own goes under WindowUI.
    EXPECT_EQ(a->transform()->parent(), mgr_->GetUIParent(UIType::WindowUI));
    platform::GameObject* c = mgr_->CreateUIByPath("UI/Plain", false);
    EXPECT_NE(c, a);
    EXPECT_EQ(c->GetComponent<UIBase>()->GUID, 2);
    // A failed load returns null and leaves no entry behind, so the open count stays at two.
    EXPECT_EQ(mgr_->CreateUIByPath("UI/Missing", false), nullptr);
    EXPECT_EQ(mgr_->openCount(), 2u);
}

TEST_F(UIMgrTest, HiddenWindowsComeBackLastHiddenFirstWithNewIdentifiers) {
    auto* first = mgr_->CreateUIByPath<HiddenWindow>("UI/Hidden", false);
    auto* second = mgr_->CreateUIByPath<HiddenWindow>("UI/Hidden", false);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->transform()->parent(), mgr_->GetUIParent(UIType::TopUI));
    // Closed in the order first, second, so the cache has to hand out second before first.
    first->Close();
    second->Close();
    EXPECT_FALSE(second->gameObject()->activeSelf());
    EXPECT_EQ(mgr_->hiddenCount("UI/Hidden"), 2u);
    auto* again = mgr_->CreateUIByPath<HiddenWindow>("UI/Hidden", false);
    EXPECT_EQ(again, second);
    EXPECT_TRUE(again->gameObject()->activeSelf());
    // The reused object gets a fresh identifier: 1 and 2 went to the two original openings, so
    // this one is 3.
    EXPECT_EQ(again->GUID, 3);
    EXPECT_EQ(mgr_->CreateUIByPath<HiddenWindow>("UI/Hidden", false), first);
    // The wrong window class gives null.
    EXPECT_EQ(mgr_->CreateUIByPath<HiddenWindow>("UI/Plain", false), nullptr);
}

TEST_F(UIMgrTest, EveryWindowOpenedIsHandedToTheCreationHookOnceItBelongsToTheManager) {
    std::vector<std::pair<UIBase*, UIMgr*>> seen;
    // The manager pointer is read inside the hook, which proves that it is already set at that
    // moment.
    mgr_->SetOnCreate([&](UIBase& w) { seen.emplace_back(&w, w.mgr()); });
    platform::GameObject* plain = mgr_->CreateUIByPath("UI/Plain", false);
    auto* hidden = mgr_->CreateUIByPath<HiddenWindow>("UI/Hidden", false);
    ASSERT_TRUE(plain && hidden);
    EXPECT_EQ(mgr_->CreateUIByPath("UI/Plain", true), plain) << "already open: not created";
    hidden->Close();
    EXPECT_EQ(mgr_->CreateUIByPath<HiddenWindow>("UI/Hidden", false), hidden);
    // Three calls are expected: one for each new window and one more when the hidden window is
    // shown again. The onlyOne request that found Plain open adds none.
    const std::vector<std::pair<UIBase*, UIMgr*>> want = {
        {plain->GetComponent<UIBase>(), mgr_.get()}, {hidden, mgr_.get()}, {hidden, mgr_.get()}};
    EXPECT_EQ(seen, want);
}

TEST_F(UIMgrTest, ForcedCloseDestroysAfterOnCloseAndCallbackRunsOnce) {
    auto* w = mgr_->CreateUIByPath<HiddenWindow>("UI/Hidden", false);
    int calls = 0;
    w->OnCloseCall = [&] { ++calls; };
    platform::Ref<UIBase> ref = w;
    // The true argument overrides the window's CloseType, so it is destroyed instead of hidden.
    mgr_->Close(w->GUID, true);
    mgr_->Close(w->GUID, true);
    EXPECT_EQ(calls, 1);
    // The reference reads as empty straight after the close, before a frame has run.
    EXPECT_FALSE(ref);
    Frame();
    EXPECT_EQ(mgr_->hiddenCount("UI/Hidden"), 0u);
}

TEST_F(UIMgrTest, CloseAllEmptiesTheTableAndReleasesTheTemplate) {
    mgr_->CreateUIByPath("UI/Plain", false);
    mgr_->CreateUIByPath("UI/Plain", false);
    // Two windows made from the same path share one loaded template.
    EXPECT_EQ(assets_.count(), 1u);
    mgr_->CloseAll(false);
    EXPECT_EQ(mgr_->openCount(), 0u);
    Frame();
    // The template's release is checked one frame after the close, while the open table is already
    // empty when CloseAll returns.
    EXPECT_EQ(assets_.count(), 0u);
}

TEST_F(UIMgrTest, AsyncRequestsInFlightShareOneWindowInRequestOrder) {
    std::vector<std::pair<int, platform::GameObject*>> got;
    // Both requests are made before the load finishes and both ask for onlyOne, so they must end
    // up with the same window, even though the second uses the typed form.
    mgr_->CreateUIByPathAsync(
        "UI/Plain",
        [&](platform::GameObject* g) {
            got.push_back({1, g});
        },
        true);
    mgr_->CreateUIByPathAsync<UIBase>(
        "UI/Plain",
        [&](UIBase* u) {
            got.push_back({2, u->gameObject()});
        },
        true);
    // Neither callback may run inside the request while the template still has to load.
    EXPECT_TRUE(got.empty());
    Frames(3);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].first, 1);
    EXPECT_EQ(got[1].first, 2);
    EXPECT_EQ(got[0].second, got[1].second);
    EXPECT_EQ(mgr_->openCount(), 1u);
    // Open already: answered at once.
    platform::GameObject* now = nullptr;
    // No frame runs before the check, so the callback must be called before this request returns.
    mgr_->CreateUIByPathAsync(
        "UI/Plain", [&](platform::GameObject* g) { now = g; }, true);
    EXPECT_EQ(now, got[0].second);
    // A path that cannot load answers null.
    bool failed = false;
    // The flag starts as false, so it proves both that the callback ran and that it was given
    // null.
    mgr_->CreateUIByPathAsync(
        "UI/Missing", [&](platform::GameObject* g) { failed = g == nullptr; }, false);
    Frames(3);
    EXPECT_TRUE(failed);
}

}  // namespace
