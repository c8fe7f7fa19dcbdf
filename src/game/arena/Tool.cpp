/*
 * Moves a whole scene subtree to one layer; a null transform is ignored.
 */
#include "game/arena/Tool.h"

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"

namespace Korvo::Rondafel {

void Tool::Layer(platform::Transform* transform, int layer) {
    if (transform) platform::SetLayerInTree(transform->gameObject(), layer);
}

}  // namespace Korvo::Rondafel
