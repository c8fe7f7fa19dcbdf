/*
 * Edits transition lists in which a transition appears at most once, compared by pointer. New ones
 * go to the end, so the order of adding is kept.
 */
#include "framework/common/fsm/State.h"

#include <algorithm>

namespace LumBasic::FSM {

void AddUnique(std::vector<std::shared_ptr<ITransition>>& list, std::shared_ptr<ITransition> t) {
    if (!t || std::find(list.begin(), list.end(), t) != list.end()) return;
    list.push_back(std::move(t));
}

void State::AddTransition(std::shared_ptr<ITransition> t) {
    AddUnique(transitions, std::move(t));
}

void State::RemoveTransition(const std::shared_ptr<ITransition>& t) {
    std::erase(transitions, t);
}

}  // namespace LumBasic::FSM
