/*
 * Holds the single context, constructed by the first call to Instance.
 */
#include "framework/ad/MSynchronizationContext.h"

namespace LumBasic::AD {

MSynchronizationContext& MSynchronizationContext::Instance() {
    static MSynchronizationContext instance;
    return instance;
}

}  // namespace LumBasic::AD
