/*
 * Builds the object tree and keeps each object's activeInHierarchy_ flag equal to its own switch
 * combined with its parent's. When that flag changes, or a component is attached, the components
 * are woken, enabled or disabled through the Engine, whose callbacks may change the very objects
 * being walked, so state is checked again after each call. While the engine is batching, only the
 * flags and ownership change here and the callbacks are left to ActivateTree. The searches at the
 * end rely on the flag to skip whole inactive subtrees.
 */
#include "platform/core/GameObject.h"

#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/routine/RoutineScheduler.h"

namespace platform {

// The transform goes in directly, not through Attach, so it is not registered with the engine and
// is marked awakened by hand. It is always the first component, and components_ owns what
// transform_ points to.
GameObject::GameObject(const std::string& name, bool rect) : name_(name) {
    std::unique_ptr<Transform> t;
    if (rect) {
        t = std::make_unique<RectTransform>();
    } else {
        t = std::make_unique<Transform>();
    }
    transform_ = t.get();
    transform_->gameObject_ = this;
    transform_->awakened_ = true;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::set_name(const std::string& n) {
    if (n == name_) return;
    name_ = n;
    Scene::Touch();
}

std::string GameObject::path() const {
    std::string p = name_;
    // Builds from the leaf upwards: "closeBtn", "Panel/closeBtn", "Canvas/Panel/closeBtn".
    for (const GameObject* g = parent_; g; g = g->parent_)
        p = g->name_ + "/" + p;
    return p;
}

void GameObject::set_tag(const std::string& tag) {
    if (tag == tag_) return;
    tag_ = tag;
    Scene::Touch();
}

std::unique_ptr<GameObject> GameObject::Make(const std::string& name, bool rect) {
    // Plain new, because make_unique cannot reach the private constructor.
    return std::unique_ptr<GameObject>(new GameObject(name, rect));
}

GameObject* GameObject::Create(const std::string& name, Transform* parent, bool rect) {
    auto owned = Make(name, rect);
    GameObject* obj = owned.get();
    Scene& scene = Engine::Get().scene();
    obj->scene_ = &scene;
    if (parent) {
        Scene::Touch();
        obj->parent_ = parent->gameObject();
        // Set without RefreshActive, since the new object has only its transform and no callbacks
        // to raise. Under an inactive parent it starts inactive in the hierarchy although its own
        // switch is on.
        obj->activeInHierarchy_ = obj->parent_->activeInHierarchy_;
        obj->parent_->children_.push_back(std::move(owned));
    } else {
        obj->activeInHierarchy_ = true;
        scene.AddRoot(std::move(owned));
    }
    return obj;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->typeId();  // known before any query (and before a destructor could be running)
    // Stored and registered before any callback, so an Awake that looks the component up on this
    // object finds it.
    components_.push_back(std::move(c));
    Engine& engine = Engine::Get();
    engine.Register(raw);
    // A component added to an object already marked for destruction is marked too and never
    // awakened here.
    if (IsDestroyed()) {
        engine.Destroy(raw);
        return;
    }
    if (!engine.batching() && activeInHierarchy_) {
        engine.Awaken(raw);
        // Awake may have disabled or destroyed the component or deactivated the object, so all
        // three are checked again before enabling.
        if (raw->enabled_ && !raw->IsDestroyed() && activeInHierarchy_) engine.Enable(raw);
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || IsDestroyed()) return;
    activeSelf_ = active;
    // A root counts as having an active parent. Under an inactive parent only the switch is
    // stored, and it takes effect once the parent becomes active.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && !IsDestroyed();
    // An unchanged flag ends the walk for the whole subtree, as the children depend on nothing
    // else from above.
    if (now == activeInHierarchy_) return;
    // Set before the callbacks so they see the new state, and so a nested toggle from one of them
    // can be noticed below.
    activeInHierarchy_ = now;
    Scene::Touch();
    Engine& engine = Engine::Get();
    if (!engine.batching()) {
        // Index loop: a callback may add components to this object.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->IsDestroyed()) continue;
            if (now) {
                engine.Awaken(c);
                if (c->enabled_ && activeInHierarchy_ && !c->IsDestroyed()) engine.Enable(c);
            } else {
                engine.Disable(c);
                engine.routines().StopAll(c);
            }
            // The nested call has already walked the components and children with the newer state;
            // going on would apply the old one over it.
            if (activeInHierarchy_ != now) return;  // a callback toggled us again
        }
    }
    // Passes the flag as it is now, and indexes afresh each time, because callbacks below may
    // toggle this object or add children.
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->RefreshActive(activeInHierarchy_);
}

void GameObject::DontDestroyOnLoad() {
    if (parent_) transform_->SetParent(nullptr, true);
    persistent_ = true;
    Engine::Get().scene().MakePersistent(this);
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
    auto slash = nameOrPath.find('/');
    if (slash != std::string::npos) {
        // "Root/Child/Leaf" splits into the root name "Root" and the rest, "Child/Leaf". Roots may
        // share a name, so a failed lookup under one moves on to the next.
        std::string rootName = nameOrPath.substr(0, slash);
        for (GameObject* root : Scene::Roots()) {
            if (root->name_ != rootName || !root->activeInHierarchy_) continue;
            Transform* t = root->transform_->Find(nameOrPath.substr(slash + 1));
            if (t && t->gameObject()->activeInHierarchy_) return t->gameObject();
        }
        return nullptr;
    }
    // Depth first, parent before children, so the first match in tree order wins. An inactive
    // object hides everything below it. The std::function lets the lambda call itself.
    std::function<GameObject*(GameObject*)> search = [&](GameObject* g) -> GameObject* {
        if (!g->activeInHierarchy_) return nullptr;
        if (g->name_ == nameOrPath) return g;
        for (auto& c : g->children_)
            if (GameObject* r = search(c.get())) return r;
        return nullptr;
    };
    for (GameObject* root : Scene::Roots())
        if (GameObject* r = search(root)) return r;
    return nullptr;
}

// Same order and pruning as Find, but it collects every match and goes on below a matching object.
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    std::function<void(GameObject*)> walk = [&](GameObject* g) {
        if (!g->activeInHierarchy_) return;
        if (g->tag_ == tag) out.push_back(g);
        for (auto& c : g->children_)
            walk(c.get());
    };
    for (GameObject* root : Scene::Roots())
        walk(root);
    return out;
}

}  // namespace platform
