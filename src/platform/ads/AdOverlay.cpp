/*
 * Draws the simulated adverts in the game's own window. Open builds a full-screen panel for one
 * show; Update counts it down, and Finish or OnDestroy reports the result through the show's
 * finish callback, with finished_ making sure this happens once. Banners work differently:
 * SyncBanners runs as a frame hook and compares the strips on screen with the views that
 * AdMobBannerView::Shown returns. None of this is hooked up unless ShowInWindow(true) was called
 * before the engine's installers run.
 */
#include "platform/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/ads/AdMob.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {

// Above every window of the game.
constexpr int kOverlayOrder = 32000;

// The cast is unchecked. It relies on the object having been created with true as the last
// argument of GameObject::Create, as Box and Label do.
RectTransform* RectOf(GameObject* g) {
    return static_cast<RectTransform*>(g->transform());
}

GameObject* OverlayCanvas(const std::string& name) {
    auto* g = GameObject::Create(name, nullptr, true);
    g->AddComponent<platform::Canvas>()->sortingOrder = kOverlayOrder;
    g->AddComponent<CanvasScaler>();
    g->DontDestroyOnLoad();
    return g;
}

// Anchors are fractions of the parent, and size is added to the span between them. The panel's
// anchors {0, 0} to {1, 1} with size {0, 0} fill the parent; the title's {0, 0.5} to {1, 0.5} with
// {0, 200} give a full-width band 200 high.
GameObject* Box(const char* name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 size,
                Vec2 pos, Color color) {
    auto* g = GameObject::Create(name, parent->transform(), true);
    auto* rt = RectOf(g);
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->sizeDelta = size;
    rt->set_anchoredPosition(pos);
    g->AddComponent<Image>()->set_color(color);
    return g;
}

Text* Label(GameObject* parent, const std::string& text, int size) {
    auto* g = GameObject::Create("Text", parent->transform(), true);
    auto* rt = RectOf(g);
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    auto* t = g->AddComponent<Text>();
    t->set_text(text);
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    // Keeps the label from catching the tap meant for the button on the box behind it.
    t->raycastTarget = false;
    t->set_color(Color::white());
    return t;
}

std::string NetworkName(const std::string& id) {
    if (id == "admob") return "AdMob";
    if (id == "mintegral") return "Mintegral";
    return id;
}

bool& Windowed() {
    static bool windowed = false;
    return windowed;
}

// Runs during static initialisation and merely registers the installer. The flag is read later,
// when the installer runs for an engine, so changing it afterwards has no effect on that engine.
[[maybe_unused]] const bool installed = Engine::AddInstaller([](Engine& e) {
    if (Windowed()) AdOverlay::InstallInto(e);
});

}  // namespace

void AdOverlay::ShowInWindow(bool windowed) {
    Windowed() = windowed;
}

// The presenter is set through a static call and so is not tied to this engine, whereas the banner
// hook belongs to it. LateUpdate lets a Show or Hide made in the frame's updates reach the strips
// in the same frame.
void AdOverlay::InstallInto(Engine& engine) {
    SimulatedAdNetwork::SetPresenter(&AdOverlay::Open);
    engine.AddHook(FramePhase::LateUpdate, &AdOverlay::SyncBanners);
}

void AdOverlay::Open(SimulatedAdNetwork::AdShow show) {
    auto* root = OverlayCanvas("AdOverlay");
    auto* overlay = root->AddComponent<AdOverlay>();
    overlay->remaining_ = show.length;
    auto* panel = Box("Panel", root, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.05f, 0.05f, 0.1f, 1});
    auto* title = Box("Title", panel, {0, 0.5f}, {1, 0.5f}, {0, 200}, {0, 220}, Color::clear());
    Label(title, NetworkName(show.network) + " test advert\n" + show.kind, 64);
    auto* count =
        Box("Countdown", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200}, {0, -80}, Color::clear());
    overlay->countdown_ = Label(count, "", 120);
    // Hangs from the top right corner. With a centred pivot, the 220 by 110 box at {-140, -90}
    // leaves 30 units free on the right and 35 above.
    auto* close = Box("Close", panel, {1, 1}, {1, 1}, {220, 110}, {-140, -90}, {1, 1, 1, 0.9f});
    Label(close, "Close", 48)->set_color({0.1f, 0.1f, 0.1f, 1});
    // The Ref is tested first because the overlay may be gone when the click arrives. Closing with
    // 3 seconds left reports false, so the show counts as cut short.
    close->AddComponent<Button>()->onClick.AddListener([self = Ref<AdOverlay>(overlay)] {
        if (self) self->Finish(self->remaining() <= 0);
    });
    // Moved only after length, network and kind have been read from it, and before Update, which
    // can end a very short show at once and then needs its finish callback.
    overlay->show_ = std::move(show);
    // Fills the countdown label straight away, as it was created empty.
    overlay->Update();
}

void AdOverlay::Update() {
    if (finished_) return;
    // The player watches in real time, whatever the game's time scale.
    remaining_ -= Time::unscaledDeltaTime();
    if (remaining_ <= 0) {
        Finish(true);
        return;
    }
    if (auto* t = countdown_.get())
        t->set_text(std::to_string(static_cast<int>(std::ceil(remaining_))));
}

void AdOverlay::Finish(bool completed) {
    if (finished_) return;
    // Set before the callback and before Destroy, so neither a nested Finish nor the OnDestroy
    // that follows can report the show a second time.
    finished_ = true;
    if (show_.finish) show_.finish(completed);
    // The component sits on the overlay's root canvas, so the panel, labels and button go with it.
    platform::Destroy(gameObject());
}

void AdOverlay::OnDestroy() {
    // An overlay torn down with the world still ends its show (without the reward).
    if (!finished_) {
        finished_ = true;
        if (show_.finish) show_.finish(false);
    }
}

void AdOverlay::SyncBanners() {
    // The view's address serves purely as a key and is not dereferenced. The Ref tells when a
    // strip has been destroyed elsewhere.
    static std::map<const AdMobBannerView*, Ref<GameObject>> strips;
    auto shown = AdMobBannerView::Shown();
    // Drops strips whose view is no longer shown, and entries whose object has vanished. In the
    // second case the loop below builds a new strip if the view is still shown.
    std::erase_if(strips, [&](auto& entry) {
        bool keep = entry.second && std::any_of(shown.begin(), shown.end(),
                                                [&](auto& v) { return v.get() == entry.first; });
        if (!keep && entry.second) platform::Destroy(entry.second.get());
        return !keep;
    });
    for (auto& view : shown) {
        if (strips.count(view.get())) continue;
        bool top = view->position() == AdMobAdPosition::Top;
        auto* root = OverlayCanvas("AdBanner");
        // The offset is half the height of 150, turned inwards, so the strip lies flush with its
        // edge: -75 from the top, or 75 from the bottom.
        auto* bar = Box("Strip", root, {0, top ? 1.0f : 0.0f}, {1, top ? 1.0f : 0.0f}, {0, 150},
                        {0, top ? -75.0f : 75.0f}, {0.95f, 0.8f, 0.2f, 1});
        Label(bar, "AdMob test banner", 44)->set_color({0.1f, 0.1f, 0.1f, 1});
        bar->AddComponent<Button>()->onClick.AddListener(
            [weak = std::weak_ptr<AdMobBannerView>(view)] {
                if (auto v = weak.lock()) v->Click();
            });
        strips[view.get()] = root;
    }
}

}  // namespace platform
