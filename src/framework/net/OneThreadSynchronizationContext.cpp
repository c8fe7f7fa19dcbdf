/*
 * Holds one shared queue in a function-local static, built when first asked for.
 */
#include "framework/net/OneThreadSynchronizationContext.h"

namespace LumBasic::Net {

OneThreadSynchronizationContext& OneThreadSynchronizationContext::Instance() {
    static OneThreadSynchronizationContext instance;
    return instance;
}

}  // namespace LumBasic::Net
