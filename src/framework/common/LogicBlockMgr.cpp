/*
 * Switches blocks through the state machine and keeps the one just left alive in LastCloseBlock,
 * updating it until its cache has finished clearing.
 */
#include "framework/common/LogicBlockMgr.h"

namespace LumBasic::Common {

void LogicBlockMgr::AddState(const std::shared_ptr<LogicBlockBase>& state) {
    _stateMachine.AddState(state);
}

std::shared_ptr<LogicBlockBase> LogicBlockMgr::CurBlock() {
    // The downcast holds because AddState takes only LogicBlockBase.
    return std::static_pointer_cast<LogicBlockBase>(_stateMachine.CurState());
}

std::shared_ptr<LogicBlockBase> LogicBlockMgr::Goto(const std::string& name) {
    if (auto cur = CurBlock()) {
        // Going to the current block changes nothing, and a parameter already set stays.
        if (cur->Id == name) return cur;
        // Checked before GoState, while the cache is still filled.
        if (cur->HaveCache()) LastCloseBlock = cur;
    }
    _stateMachine.GoState(name);
    _parameter.reset();
    return CurBlock();
}

void LogicBlockMgr::OnUpdate() {
    _stateMachine.OnUpdate();
    if (LastCloseBlock) {
        if (LastCloseBlock->clearing)
            LastCloseBlock->OnUpdate();
        else
            LastCloseBlock.reset();
    }
}

void LogicBlockMgr::Reset() {
    _stateMachine.Clear();
    _parameter.reset();
    LastCloseBlock.reset();
}

}  // namespace LumBasic::Common
