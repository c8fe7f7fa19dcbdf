/*
 * Pumps and clears a block's cache along with its state.
 */
#include "framework/common/LogicBlockBase.h"

namespace LumBasic::Common {

void LogicBlockBase::OnUpdate() {
    StateBase::OnUpdate();
    if (cc) cc->OnUpdate();
}

void LogicBlockBase::OnEnd() {
    StateBase::OnEnd();
    if (cc) {
        // Set before Clear, so a callback run inside it still leaves false.
        clearing = true;
        cc->Clear([this] { clearing = false; });
    }
}

}  // namespace LumBasic::Common
