/*
 * Ties the haptics device to one component's lifetime: waking initialises it and publishes the
 * instance, destruction releases it.
 */
#include "game/arena/VibrationController.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/device/Haptics.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(VibrationController);

VibrationController* VibrationController::instance = nullptr;

void VibrationController::Awake() {
    instance = this;
    platform::Haptics::Init();
}

void VibrationController::OnDestroy() {
    platform::Haptics::Release();
    // If a later component has taken the slot, its pointer stays published.
    if (instance == this) instance = nullptr;
}

void VibrationController::Impact() {
    if (vibrate) platform::Haptics::LightImpact();
}

void VibrationController::Deserialize(const platform::Fields& f) {
    f.Get("vibrate", vibrate);
}

}  // namespace Korvo::Rondafel
