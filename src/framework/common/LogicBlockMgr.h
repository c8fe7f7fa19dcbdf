#pragma once
// Runs an application's top-level logic blocks, one current at a time. A one-shot
// parameter can be handed to the block being entered: it reads it in its OnEnter, and
// Goto forgets it afterwards.
#include <any>
#include <memory>
#include <string>

#include "framework/common/LogicBlockBase.h"
#include "framework/common/StateMachine.h"

namespace LumBasic::Common {

class LogicBlockMgr {
public:
    static void AddState(const std::shared_ptr<LogicBlockBase>& state);
    // The block now current (null when `name` is unknown and nothing was current).
    static std::shared_ptr<LogicBlockBase> Goto(const std::string& name);
    static std::shared_ptr<LogicBlockBase> CurBlock();
    static std::any& Parameter() { return _parameter; }
    static void set_Parameter(std::any value) { _parameter = std::move(value); }
    // The application calls this every frame.
    static void OnUpdate();
    // Forgets every block, the parameter and the block still clearing (a module unloads).
    static void Reset();

    static inline std::shared_ptr<LogicBlockBase> LastCloseBlock;

private:
    static inline StateMachine<std::string> _stateMachine;
    static inline std::any _parameter;
};

}  // namespace LumBasic::Common
