#include "platform/ui/UIScene.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"

namespace platform {

PLATFORM_COMPONENT(RectMask2D);
PLATFORM_COMPONENT(Mask);

void Mask::Deserialize(const Fields& f) {
    f.Get("showMaskGraphic", showMaskGraphic);
}

namespace {
[[maybe_unused]] const bool registered = RenderSystem::AddBuilder(&UIScene::Build);

struct WalkState {
    int order = 0;
    float alpha = 1;
    bool blocks = true;
    bool clip = false;
    Rect clipRect;
    Canvas* root = nullptr;
};

// What holds for one object under a root canvas: its frame, what applies to its own
// graphics, and what its children start from.
struct Node {
    enum Kind { NoCanvas, Skipped, Drawn } kind = NoCanvas;  // Skipped: under a world canvas
    UIRect frame;
    WalkState own, below;
    bool hideOwn = false;
};

// The object's canvas groups, masks and nested canvas change what applies from here down.
void Apply(GameObject* g, Node& n) {
    bool masks = false;
    for (auto& c : g->components()) {
        if (c->IsDestroyed() || !c->enabled()) continue;
        Component* p = c.get();
        if (TypeCast<Graphic>(p)) continue;
        if (auto* group = TypeCast<CanvasGroup>(p)) {
            if (group->ignoreParentGroups) {
                n.own.alpha = group->alpha();
                n.own.blocks = group->blocksRaycasts;
            } else {
                n.own.alpha *= group->alpha();
                n.own.blocks = n.own.blocks && group->blocksRaycasts;
            }
        } else if (auto* canvas = TypeCast<Canvas>(p)) {
            if (canvas != n.own.root && canvas->overrideSorting) n.own.order = canvas->sortingOrder;
        } else if (TypeCast<RectMask2D>(p)) {
            masks = true;
        } else if (auto* mask = TypeCast<Mask>(p)) {
            masks = true;
            n.hideOwn = !mask->showMaskGraphic;  // its graphic clips without being drawn
        }
    }
    n.below = n.own;
    if (masks) {
        const UIRect& f = n.frame;
        Vec3 a = f.world.MultiplyPoint3x4({f.rect.x, f.rect.y, 0});
        Vec3 b = f.world.MultiplyPoint3x4({f.rect.xMax(), f.rect.yMax(), 0});
        Rect r = Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                              std::max(a.y, b.y));
        n.below.clipRect = n.below.clip ? n.below.clipRect.Intersect(r) : r;
        n.below.clip = true;
    }
}

// The node of `g` under its parent's (nullptr for a scene root).
Node NodeOf(GameObject* g, const Node* parent) {
    Node n;
    if (parent && parent->kind != Node::NoCanvas) {
        n.kind = parent->kind;
        if (n.kind == Node::Drawn) {
            n.frame = UILayout::Child(parent->frame, *g->transform());
            n.own = parent->below;
            Apply(g, n);
        }
    } else if (auto* c = g->GetComponent<Canvas>(); c && c->enabled()) {
        // A root canvas; one in the world is not drawn by this UI, nor anything below it.
        n.kind = c->renderMode == RenderMode::WorldSpace ? Node::Skipped : Node::Drawn;
        if (n.kind == Node::Drawn) {
            n.frame = UILayout::CanvasRoot(*c);
            n.own.order = c->sortingOrder;
            n.own.root = c;
            Apply(g, n);
        }
    }
    return n;
}

// The nodes from a scene root down to one object. The graphics come in scene order, so
// the next one shares most of the path with the last: only the objects above a visible
// graphic are visited, each once, never the whole scene.
class Path {
public:
    void Clear() { nodes_.clear(); }
    const Node& To(GameObject* g) {
        chain_.clear();
        for (GameObject* a = g; a; a = a->parent())
            chain_.push_back(a);
        std::reverse(chain_.begin(), chain_.end());
        size_t same = 0;
        while (same < nodes_.size() && same < chain_.size() && nodes_[same].first == chain_[same])
            ++same;
        nodes_.resize(same);
        for (size_t i = same; i < chain_.size(); ++i)
            nodes_.emplace_back(chain_[i], NodeOf(chain_[i], i ? &nodes_[i - 1].second : nullptr));
        return nodes_.back().second;
    }

private:
    std::vector<GameObject*> chain_;
    std::vector<std::pair<GameObject*, Node>> nodes_;
};
// Every root canvas on the screen spans it, whether or not it shows a graphic now.
void SizeRootCanvases() {
    for (Component* c : Engine::Get().lists().Of<Canvas>(ComponentLists::Holds::Enabled)) {
        auto* canvas = static_cast<Canvas*>(c);
        if (!c->isActiveAndEnabled() || canvas->renderMode == RenderMode::WorldSpace) continue;
        bool nested = false;
        for (GameObject* a = c->gameObject()->parent(); a && !nested; a = a->parent())
            if (auto* above = a->GetComponent<Canvas>(); above && above->enabled()) nested = true;
        auto* rt = TypeCast<RectTransform>(c->transform());
        if (!nested && rt && c->gameObject()->GetComponent<Canvas>() == canvas)
            rt->sizeDelta = UILayout::CanvasRoot(*canvas).rect.size();
    }
}
}  // namespace

void UIScene::Collect(std::vector<UIElement>& out) {
    out.clear();
    SizeRootCanvases();
    static Path path;  // reused: keeps its storage from frame to frame
    path.Clear();
    // The enabled graphics in scene order: each canvas's graphics in hierarchy order, the
    // canvases in scene order, as a walk from the roots would find them.
    for (Component* c : Engine::Get().lists().Of<Graphic>(ComponentLists::Holds::Enabled)) {
        if (!c->isActiveAndEnabled()) continue;
        const Node& n = path.To(c->gameObject());
        if (n.kind != Node::Drawn || n.hideOwn) continue;
        auto* graphic = static_cast<Graphic*>(c);
        UIElement& e = out.emplace_back();
        e.graphic = graphic;
        e.frame = n.frame;
        e.color = Multiply(graphic->color(), graphic->tint());
        e.color.a *= n.own.alpha;
        e.sortingOrder = n.own.order;
        e.blocksRaycasts = n.own.blocks;
        e.clip = n.own.clip;
        e.clipRect = n.own.clipRect;
        e.canvas = n.own.root;
    }
    path.Clear();
    auto byOrder = [](const UIElement& a, const UIElement& b) {
        return a.sortingOrder < b.sortingOrder;
    };
    if (!std::is_sorted(out.begin(), out.end(), byOrder))
        std::stable_sort(out.begin(), out.end(), byOrder);
}

std::vector<RaycastResult> UIScene::RaycastAll(Vec2 screen) {
    static std::vector<UIElement> elements;
    Collect(elements);
    std::vector<RaycastResult> hits;
    for (size_t i = elements.size(); i-- > 0;) {
        const UIElement& e = elements[i];
        if (!e.graphic->raycastTarget || !e.blocksRaycasts) continue;
        if (e.clip && !e.clipRect.Contains(screen)) continue;
        // A graphic collapsed to nothing (scaled to zero while a panel is closed) shows
        // nothing and catches nothing.
        const Rect& r = e.frame.rect;
        Vec3 o = e.frame.world.MultiplyPoint3x4({r.x, r.y, 0});
        Vec3 u = e.frame.world.MultiplyPoint3x4({r.xMax(), r.y, 0}) - o;
        Vec3 v = e.frame.world.MultiplyPoint3x4({r.x, r.yMax(), 0}) - o;
        if (std::fabs(u.x * v.y - u.y * v.x) < 0.5f) continue;
        Vec3 local = e.frame.world.inverse().MultiplyPoint3x4({screen.x, screen.y, 0});
        if (!e.graphic->Raycast({local.x, local.y}, e.frame.rect)) continue;
        hits.push_back({e.graphic->gameObject(), screen, e.sortingOrder, static_cast<int>(i)});
    }
    return hits;
}

RaycastResult UIScene::Raycast(Vec2 screen) {
    auto hits = RaycastAll(screen);
    return hits.empty() ? RaycastResult{} : hits.front();
}

void UIScene::Build(FrameData& frame) {
    static std::vector<UIElement> elements;
    Collect(elements);
    for (const UIElement& e : elements) {
        std::vector<ImmediateBatch>* list = &frame.ui;
        if (e.canvas && e.canvas->renderMode == RenderMode::ScreenSpaceCamera &&
            e.canvas->worldCamera)
            for (auto& pass : frame.passes)
                if (pass.camera == e.canvas->worldCamera) list = &pass.overlay;
        Texture2D* tex = e.graphic->mainTexture();
        // Neighbours with the same texture and clipping share one draw.
        if (list->empty() || list->back().texture != tex || list->back().clip != e.clip ||
            (e.clip && !(list->back().clipRect == e.clipRect))) {
            ImmediateBatch& b = list->emplace_back();
            b.texture = tex;
            b.clip = e.clip;
            b.clipRect = e.clipRect;
        }
        e.graphic->Populate(list->back().vertices, e.frame, e.color);
    }
}

}  // namespace platform
