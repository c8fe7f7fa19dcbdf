/*
 * Owns the root objects in two lists, persistent and ordinary, and defines the order of objects in
 * the tree. Changes to the lists raise a revision number shared by the process. Persistent roots
 * come first both in Roots() and in tree order.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace platform {
namespace {
uint64_t g_revision = 1;
}  // namespace

// The path of sibling indices from root to object, compared lexicographically, so a parent sorts
// before its descendants. The offset on ordinary roots puts them after persistent ones: child 2 of
// ordinary root 1 has the key {16777217, 2}.
std::vector<int> Scene::TreeKey(const GameObject* g) {
    std::vector<int> key;
    for (; g->parent(); g = g->parent())
        key.push_back(g->transform()->GetSiblingIndex());
    key.push_back(g->transform()->GetSiblingIndex() + (g->persistent() ? 0 : 1 << 24));
    std::reverse(key.begin(), key.end());
    return key;
}

uint64_t Scene::revision() {
    return g_revision;
}

void Scene::Touch() {
    ++g_revision;
}

// A strict order that fits std::sort, though each call builds two vectors.
bool Scene::InTreeOrder(const GameObject* a, const GameObject* b) {
    return TreeKey(a) < TreeKey(b);
}

Scene& Scene::Active() {
    return Engine::Get().scene();
}

std::vector<GameObject*> Scene::Roots() {
    Scene& s = Active();
    std::vector<GameObject*> out;
    out.reserve(s.persistent_.size() + s.roots_.size());
    for (auto& r : s.persistent_)
        if (!r->IsDestroyed()) out.push_back(r.get());
    for (auto& r : s.roots_)
        if (!r->IsDestroyed()) out.push_back(r.get());
    return out;
}

void Scene::AddRoot(std::unique_ptr<GameObject> obj) {
    Touch();
    obj->scene_ = this;
    // The flag must be set before the call, as it picks the list.
    if (obj->persistent_) {
        persistent_.push_back(std::move(obj));
    } else {
        roots_.push_back(std::move(obj));
    }
}

std::unique_ptr<GameObject> Scene::DetachRoot(GameObject* obj) {
    Touch();
    for (auto* list : {&roots_, &persistent_}) {
        auto it = std::find_if(list->begin(), list->end(), [&](auto& r) { return r.get() == obj; });
        if (it != list->end()) {
            // Ownership is taken out before the erase, which would otherwise delete the object.
            auto owned = std::move(*it);
            list->erase(it);
            return owned;
        }
    }
    return nullptr;
}

// Does nothing unless `root` is an ordinary root. It moves ownership only; the flag AddRoot reads
// is not changed here.
void Scene::MakePersistent(GameObject* root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == root; });
    if (it == roots_.end()) return;
    Touch();
    Engine::Get().lists().TreeChanged();
    auto owned = std::move(*it);
    roots_.erase(it);
    persistent_.push_back(std::move(owned));
}

void Scene::DestroyNonPersistent() {
    // The loop relies on Destroy leaving roots_ unchanged.
    for (auto& r : roots_)
        Engine::Get().Destroy(r.get());
}

// The index counts within the root's own list, so one root of each kind can have index 0.
// Destroyed roots still listed count too, unlike in Roots().
int Scene::IndexOf(const GameObject* root) const {
    for (auto* list : {&persistent_, &roots_})
        for (size_t i = 0; i < list->size(); ++i)
            if ((*list)[i].get() == root) return static_cast<int>(i);
    return -1;
}

}  // namespace platform
