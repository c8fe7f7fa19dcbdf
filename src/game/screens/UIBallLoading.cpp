/*
 * Registers the loading cover as a component and adds no behaviour.
 */
#include "game/screens/UIBallLoading.h"

#include "platform/core/ComponentRegistry.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(UIBallLoading);

}  // namespace Korvo::Rondafel
