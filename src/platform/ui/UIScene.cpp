#include "platform/ui/UIScene.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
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

void Walk(GameObject* g, const UIRect& frame, WalkState st, std::vector<UIElement>& out) {
    // One pass over the components: canvas groups, masks and a nested canvas change what
    // applies from here down; graphics are drawn here.
    bool masks = false, hideOwn = false;
    size_t first = out.size();
    for (auto& c : g->components()) {
        if (c->IsDestroyed() || !c->enabled()) continue;
        Component* p = c.get();
        if (auto* graphic = TypeCast<Graphic>(p)) {
            UIElement& e = out.emplace_back();
            e.graphic = graphic;
            e.frame = frame;
            e.color = Multiply(graphic->color(), graphic->tint());
            e.clip = st.clip;
            e.clipRect = st.clipRect;
            e.canvas = st.root;
        } else if (auto* group = TypeCast<CanvasGroup>(p)) {
            if (group->ignoreParentGroups) {
                st.alpha = group->alpha();
                st.blocks = group->blocksRaycasts;
            } else {
                st.alpha *= group->alpha();
                st.blocks = st.blocks && group->blocksRaycasts;
            }
        } else if (auto* canvas = TypeCast<Canvas>(p)) {
            if (canvas != st.root && canvas->overrideSorting) st.order = canvas->sortingOrder;
        } else if (TypeCast<RectMask2D>(p)) {
            masks = true;
        } else if (auto* mask = TypeCast<Mask>(p)) {
            masks = true;
            hideOwn = !mask->showMaskGraphic;  // its graphic clips without being drawn
        }
    }
    if (hideOwn) out.resize(first);
    for (size_t i = first; i < out.size(); ++i) {
        out[i].color.a *= st.alpha;
        out[i].sortingOrder = st.order;
        out[i].blocksRaycasts = st.blocks;
    }
    if (masks) {
        Vec3 a = frame.world.MultiplyPoint3x4({frame.rect.x, frame.rect.y, 0});
        Vec3 b = frame.world.MultiplyPoint3x4({frame.rect.xMax(), frame.rect.yMax(), 0});
        Rect r = Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                              std::max(a.y, b.y));
        st.clipRect = st.clip ? st.clipRect.Intersect(r) : r;
        st.clip = true;
    }
    for (auto& child : g->children())
        if (child->activeInHierarchy())
            Walk(child.get(), UILayout::Child(frame, *child->transform()), st, out);
}

void FindCanvases(GameObject* g, std::vector<Canvas*>& out) {
    if (!g->activeInHierarchy()) return;
    if (auto* c = g->GetComponent<Canvas>(); c && c->enabled()) {
        out.push_back(c);
        return;  // nested canvases are walked with their root
    }
    for (auto& child : g->children())
        FindCanvases(child.get(), out);
}
}  // namespace

void UIScene::Collect(std::vector<UIElement>& out) {
    out.clear();
    std::vector<Canvas*> canvases;
    for (GameObject* root : Scene::Roots())
        FindCanvases(root, canvases);
    for (Canvas* c : canvases) {
        if (c->renderMode == RenderMode::WorldSpace) continue;  // not drawn by this UI
        UIRect frame = UILayout::CanvasRoot(*c);
        if (auto* rt = TypeCast<RectTransform>(c->transform()))
            rt->sizeDelta = frame.rect.size();
        WalkState st;
        st.order = c->sortingOrder;
        st.root = c;
        Walk(c->gameObject(), frame, st, out);
    }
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
