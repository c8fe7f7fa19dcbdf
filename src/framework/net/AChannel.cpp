/*
 * Gives channels their id at construction, their error reporting and a dispose flag that is set
 * once.
 */
#include "framework/net/AChannel.h"

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"
#include "framework/net/IdGenerater.h"

namespace LumBasic::Net {

AChannel::AChannel(AService& owner, ChannelType type)
    : channelType(type), id(IdGenerater::GenerateId()), service(&owner) {}

void AChannel::OnError(int e) {
    // Stored before the callback runs, so a handler that calls Error() already sees the new code.
    error = e;
    ErrorCallback.Invoke(*this, e);
}

void AChannel::Dispose() {
    if (isDisposed) return;
    XDebug::Log("AChannel Dispose", LogHelper::TVQ);
    isDisposed = true;
}

}  // namespace LumBasic::Net
