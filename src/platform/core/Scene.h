#pragma once
// The loaded scene: its root objects, and the roots kept across scene loads.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class GameObject;

class Scene {
public:
    const std::string& name() const { return name_; }
    // Persistent roots first, then the scene's own roots, each in creation order.
    static std::vector<GameObject*> Roots();
    static Scene& Active();

    // A number that changes whenever an object is created, destroyed, freed, renamed,
    // retagged, moved in the tree, activated or deactivated, or a component is enabled or
    // disabled: lookups remember their answers until it moves on.
    static uint64_t revision();
    static void Touch();
    // Whether `a` comes before `b` in a walk of the scene from its roots (depth first).
    static bool InTreeOrder(const GameObject* a, const GameObject* b);
    // The object's place in that walk: sibling indices from its root down, persistent
    // roots before the scene's own; keys compare as the walk orders the objects.
    static std::vector<int> TreeKey(const GameObject* g);

    // Engine use.
    void AddRoot(std::unique_ptr<GameObject> obj);
    std::unique_ptr<GameObject> DetachRoot(GameObject* obj);
    void MakePersistent(GameObject* root);
    // Destroys every root that is not persistent (the scene is being replaced).
    void DestroyNonPersistent();
    void set_name(const std::string& n) { name_ = n; }
    std::vector<std::unique_ptr<GameObject>>& roots() { return roots_; }
    std::vector<std::unique_ptr<GameObject>>& persistentRoots() { return persistent_; }
    int IndexOf(const GameObject* root) const;

private:
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> persistent_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace platform
