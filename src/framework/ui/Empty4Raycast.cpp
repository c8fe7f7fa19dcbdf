/*
 * Puts the invisible touch graphic into the platform's component registry.
 */
#include "framework/ui/Empty4Raycast.h"

#include "platform/core/ComponentRegistry.h"

namespace LumBasic::UI {

PLATFORM_COMPONENT(Empty4Raycast);

}  // namespace LumBasic::UI
