#pragma once
// A named object in the scene: a transform, components, children. A parent owns its
// children; the scene owns the roots.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace platform {

class Scene;

class GameObject : public Object {
public:
    // Creates an active object as a root of the current scene, or under `parent`.
    // `rect` gives it a RectTransform (UI objects).
    static GameObject* Create(const std::string& name, Transform* parent = nullptr,
                              bool rect = false);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void set_name(const std::string& n);
    Transform* transform() const { return transform_; }
    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }
    const std::string& tag() const { return tag_; }
    void set_tag(const std::string& tag);
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    // "Canvas/Panel/closeBtn": the names from its root down to it, for messages.
    std::string path() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Kept across scene loads (only roots can be; a child is moved to the root first).
    void DontDestroyOnLoad();
    bool persistent() const { return persistent_; }

    template <typename T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>();
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Adds a component made elsewhere (the registry's factories).
    Component* AddComponent(std::unique_ptr<Component> component) {
        Component* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = TypeCast<T>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = TypeCast<T>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
        return out;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (includeInactive || g->activeInHierarchy_)
                if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    Scene* scene() const { return scene_; }

    // Finds an active object by name, or by a path "Root/Child/Leaf" from a scene root.
    static GameObject* Find(const std::string& nameOrPath);
    // Every active object with this tag.
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
    template <typename T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <typename T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    GameObject(const std::string& name, bool rect);
    static std::unique_ptr<GameObject> Make(const std::string& name, bool rect);
    void Attach(std::unique_ptr<Component> c);
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = TypeCast<T>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
        for (auto& child : children_)
            child->CollectInChildren<T>(out, includeInactive);
    }
    // Recomputes activeInHierarchy for this subtree, raising OnEnable/OnDisable.
    void RefreshActive(bool parentActive);

    // What contact delivery, the physics and the transforms read of every object (its
    // state, layer, transform, parent and components) comes first, beside the base's flag.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool persistent_ = false;
    int layer_ = 0;
    Transform* transform_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    Scene* scene_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
};

template <typename T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace platform

#include "platform/core/Engine.h"

namespace platform {
// Both read the engine's list of T components (in tree order) instead of walking the scene.
template <typename T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    for (Component* c : Engine::Get().lists().Of<T>(ComponentLists::Holds::Live))
        if (includeInactive || c->gameObject()->activeInHierarchy()) return TypeCast<T>(c);
    return nullptr;
}
template <typename T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (Component* c : Engine::Get().lists().Of<T>(ComponentLists::Holds::Live))
        if (includeInactive || c->gameObject()->activeInHierarchy()) out.push_back(TypeCast<T>(c));
    return out;
}
}  // namespace platform
