#pragma once
// Turns pointer and keyboard input into UI events: what the pointer went down on gets
// down/up and, if released over it, the click; a pointer that moves past the drag
// threshold starts a drag on the nearest drag handler. Input is queued by the backend
// or the script and handled at the start of the frame.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/EventHandlers.h"

namespace platform {

class EventSystem {
public:
    static void PointerDown(int pointerId, Vec2 screen);
    static void PointerMove(int pointerId, Vec2 screen);
    static void PointerUp(int pointerId, Vec2 screen);
    static void TextInput(const std::string& utf8);
    // Named keys the UI reacts to ("Backspace", "Return", "Escape", ...).
    static void Key(const std::string& name);
    // Lets go of every pressed pointer without a click (focus lost mid-drag).
    static void CancelPointers();

    // Handles everything queued (the Input phase of each frame).
    static void Process();

    static GameObject* currentSelectedGameObject();
    static void SetSelectedGameObject(GameObject* g);
    // Whether the pointer is over a graphic that blocks raycasts.
    static bool IsPointerOverGameObject(int pointerId = -1);
    static bool IsPointerDown(int pointerId);
    // Pixels a pointer must move before a drag starts.
    static float dragThreshold() { return dragThreshold_; }
    static void set_dragThreshold(float px) { dragThreshold_ = px; }

    // The nearest object from `g` upwards with an active handler of type H.
    template <typename H>
    static GameObject* GetEventHandler(GameObject* g) {
        for (; g; g = g->parent())
            for (auto& c : g->components())
                if (TypeCast<H>(c.get()) && !c->IsDestroyed() && c->isActiveAndEnabled())
                    return g;
        return nullptr;
    }
    // Calls `f` on each active handler of type H on `g`; false when there was none.
    template <typename H, typename F>
    static bool Execute(GameObject* g, F f) {
        if (!g) return false;
        Ref<GameObject> keep(g);
        bool any = false;
        auto& comps = g->components();
        for (size_t i = 0; i < comps.size() && keep; ++i) {
            Component* c = comps[i].get();
            auto* h = TypeCast<H>(c);
            if (!h || c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
            f(*h);
            any = true;
        }
        return any;
    }

private:
    static inline float dragThreshold_ = 10;
};

}  // namespace platform
