/*
 * Registers the directional light as a component, takes its direction from the object's transform
 * and reads its colours and intensity from fields.
 */
#include "platform/render/Light.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"

namespace platform {

PLATFORM_COMPONENT(Light);

Vec3 Light::direction() const {
    return transform()->forward();
}

void Light::Deserialize(const Fields& f) {
    f.Get("color", color);
    f.Get("intensity", intensity);
    f.Get("ambient", ambient);
}

}  // namespace platform
