#pragma once
// The keyed machine: states registered by id, one current; switching ends the old state and
// enters the new one. The owner pumps OnUpdate.
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"
#include "framework/common/StateBase.h"

namespace LumBasic::Common {

template <typename TKey>
class StateMachine {
public:
    using State = StateBase<TKey>;

    // A second state with an id already registered is refused; the first one stays.
    void AddState(const std::shared_ptr<State>& state) {
        if (!state) return;
        if (!stateDic.contains(state->Id)) {
            state->Machine = this;
            stateDic.emplace(state->Id, state);
        } else if (XDebug::Active(LogHelper::SYS)) {
            XDebug::LogError("StateMachine Contains State:" + Text(state->Id), LogHelper::SYS);
        }
    }

    void RemoveState(const std::shared_ptr<State>& state) {
        if (state) RemoveState(state->Id);
    }
    // Removing the current state leaves no state current; it is not ended.
    void RemoveState(const TKey& id) {
        auto it = stateDic.find(id);
        if (it == stateDic.end()) return;
        if (it->second == curState) curState.reset();
        stateDic.erase(it);
    }

    void Clear() {
        stateDic.clear();
        curState.reset();
    }
    void ResetState() { curState.reset(); }

    void OnUpdate() {
        if (auto cur = curState) cur->OnUpdate();
    }

    void GoState(const TKey& id) {
        auto it = stateDic.find(id);
        if (it == stateDic.end()) {
            XDebug::LogError("StateMachine no state:" + Text(id), LogHelper::TVQ);
            return;
        }
        if (curState && std::hash<TKey>{}(curState->Id) == std::hash<TKey>{}(id)) return;
        std::shared_ptr<State> next = it->second;
        if (auto old = curState) old->OnEnd();
        curState = next;
        next->OnEnter();
    }

    const std::shared_ptr<State>& CurState() const { return curState; }
    TKey StateId() const { return curState ? curState->Id : TKey{}; }

private:
    static std::string Text(const TKey& id) {
        std::ostringstream os;
        os << id;
        return os.str();
    }

    std::unordered_map<TKey, std::shared_ptr<State>> stateDic;
    std::shared_ptr<State> curState;
};

}  // namespace LumBasic::Common
