/*
 * Keeps lists of components by kind in tree order, sorting a list only when it is read after the
 * tree has changed. A read finds or builds the list in ListFor, and Items puts it in order if
 * treeRevision_ has moved on. Joined and Left edit the lists between reads, using ListsOf to learn
 * which lists a component's class belongs to.
 */
#include "platform/core/ComponentLists.h"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace platform {
namespace {
// The object's place in the tree, then the component's on its object: below every child's
// sibling index, so an object's components come before its children.
std::vector<int> TreeKey(const Component* c) {
    std::vector<int> key = Scene::TreeKey(c->gameObject());
    const auto& own = c->gameObject()->components();
    auto at = std::find_if(own.begin(), own.end(), [c](auto& p) { return p.get() == c; });
    // The offset makes the slot negative: the third component gets 2 - 1048576 = -1048574, which
    // sorts before a child's index at the same place in the key.
    key.push_back(static_cast<int>(at - own.begin()) - (1 << 20));
    return key;
}
}  // namespace

int ComponentLists::ListFor(int type, Holds holds, Test is) {
    for (size_t i = 0; i < lists_.size(); ++i)
        if (lists_[i].type == type && lists_[i].holds == holds) return static_cast<int>(i);
    // sortedAt starts at 0 and treeRevision_ at 1, so the items, gathered in engine order, are
    // sorted on the first read.
    List& list = lists_.emplace_back(List{type, holds, is, {}, 0});
    for (Component* c : Engine::Get().components())
        if (is(c) && (holds == Holds::Live ? !c->IsDestroyed() : c->enabledCalled_))
            list.items.push_back(c);
    // Cached memberships were worked out without this list, so they must be tested again;
    // otherwise Joined and Left would pass it by.
    std::fill(memberKnown_.begin(), memberKnown_.end(), false);
    return static_cast<int>(lists_.size() - 1);
}

const std::vector<Component*>& ComponentLists::Items(int index) {
    List& list = lists_[index];
    if (list.sortedAt != treeRevision_) {
        std::vector<std::pair<std::vector<int>, Component*>> keyed;
        keyed.reserve(list.items.size());
        for (Component* c : list.items)
            keyed.emplace_back(TreeKey(c), c);
        std::sort(keyed.begin(), keyed.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < keyed.size(); ++i)
            list.items[i] = keyed[i].second;
        list.sortedAt = treeRevision_;
    }
    return list.items;
}

const std::vector<int>& ComponentLists::ListsOf(Component* c) {
    size_t type = static_cast<size_t>(c->typeId());
    if (type >= memberKnown_.size()) {
        memberKnown_.resize(type + 1, false);
        memberOf_.resize(type + 1);
    }
    if (!memberKnown_[type]) {
        memberOf_[type].clear();
        // One component answers for its whole class, since the result is stored by type id.
        for (size_t i = 0; i < lists_.size(); ++i)
            if (lists_[i].is(c)) memberOf_[type].push_back(static_cast<int>(i));
        memberKnown_[type] = true;
    }
    return memberOf_[type];
}

void ComponentLists::Joined(Component* c, Holds holds) {
    for (int i : ListsOf(c)) {
        List& list = lists_[i];
        if (list.holds != holds) continue;
        if (list.sortedAt != treeRevision_) {
            list.items.push_back(c);  // sorted with the rest when next read
            continue;
        }
        // In place: a component made last (the usual case) goes to the end at once.
        std::vector<int> key = TreeKey(c);
        auto at = list.items.end();
        // The last item has already been compared, so the binary search leaves it out.
        if (!list.items.empty() && key < TreeKey(list.items.back()))
            at = std::upper_bound(
                list.items.begin(), at - 1, key,
                [](const std::vector<int>& k, Component* other) { return k < TreeKey(other); });
        list.items.insert(at, c);
    }
}

void ComponentLists::Left(Component* c, Holds holds) {
    for (int i : ListsOf(c)) {
        List& list = lists_[i];
        if (list.holds != holds) continue;
        // Erasing keeps the order of the rest, so no new sort is needed; a component not in the
        // list is ignored.
        auto at = std::find(list.items.begin(), list.items.end(), c);
        if (at != list.items.end()) list.items.erase(at);
    }
}

}  // namespace platform
