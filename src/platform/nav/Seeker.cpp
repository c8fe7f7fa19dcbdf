/*
 * Queues a seeker's path request and keeps its id, which overwrites, and so drops, any request
 * still waiting.
 */
#include "platform/nav/Seeker.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/nav/Navigation.h"

namespace platform {

void Seeker::StartPath(Vec3 start, Vec3 end, OnPathDelegate callback) {
    current_ = Navigation::Request(this, start, end, std::move(callback));
}

PLATFORM_COMPONENT(Seeker);
PLATFORM_COMPONENT(FunnelModifier);

}  // namespace platform
