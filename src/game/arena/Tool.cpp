#include "game/arena/Tool.h"

#include "platform/core/GameObject.h"

namespace Korvo::Rondafel {

void Tool::Layer(platform::Transform* transform, int layer) {
    if (!transform) return;
    platform::GameObject* obj = transform->gameObject();
    obj->set_layer(layer);
    for (auto& child : obj->children())
        Layer(child->transform(), layer);
}

}  // namespace Korvo::Rondafel
