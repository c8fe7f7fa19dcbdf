/*
 * SendResult posts the result as a std::any through the shared context; the handler first locks
 * the unit's weak pointer, and an unset OnResult is skipped.
 */
#include "framework/ad/ADBase.h"

#include "framework/ad/MSynchronizationContext.h"
#include "platform/core/Time.h"

namespace LumBasic::AD {

void ADBase::SendResult(Result r) {
    MSynchronizationContext::Instance().Post(
        [unit = std::weak_ptr<ADBase*>(alive_)](const std::any& state) {
            auto self = unit.lock();
            if (self && (*self)->OnResult) (*self)->OnResult(std::any_cast<Result>(state));
        },
        r);
}

float ADBase::Now() {
    return platform::Time::realtimeSinceStartup();
}

}  // namespace LumBasic::AD
