#pragma once
// Lists of the components of one kind, kept up to date by the engine as components come
// and go, so that code running every frame (the renderer, the UI, FindObjectsOfType) reads
// a list instead of walking the scene. A list is made the first time its kind is asked
// for. Each list keeps tree order: the order a walk of the scene from its roots would find
// the components in (depth first, an object's components before its children), so draw
// order and lookups do not depend on when a component joined.
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

class ComponentLists {
public:
    enum class Holds {
        Live,     // every component not destroyed, on active and inactive objects
        Enabled,  // components between OnEnable and OnDisable (enabled, on active objects)
    };

    // The list of T components; valid as long as the engine.
    template <typename T>
    const std::vector<Component*>& Of(Holds holds) {
        return Items(ListFor(TypeIdOf<T>(), holds, &Is<T>));
    }

    // Engine bookkeeping.
    void Joined(Component* c, Holds holds);
    void Left(Component* c, Holds holds);
    // An object moved in the tree (new parent, new sibling index, kept across scene loads).
    void TreeChanged() { ++treeRevision_; }

private:
    using Test = bool (*)(Component*);
    template <typename T>
    static bool Is(Component* c) {
        return TypeCast<T>(c) != nullptr;
    }
    struct List {
        int type;
        Holds holds;
        Test is;
        std::vector<Component*> items;
        uint64_t sortedAt = 0;  // treeRevision_ when the items were last in order
    };
    int ListFor(int type, Holds holds, Test is);
    const std::vector<Component*>& Items(int list);
    // The lists a component of this class belongs to.
    const std::vector<int>& ListsOf(Component* c);

    std::deque<List> lists_;  // a new list leaves the others (and readers of them) in place
    std::vector<std::vector<int>> memberOf_;  // by the class's type id
    std::vector<bool> memberKnown_;
    uint64_t treeRevision_ = 1;
};

}  // namespace platform
