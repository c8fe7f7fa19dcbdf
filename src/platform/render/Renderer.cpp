/*
 * Gives a renderer its own material on demand and reads the fields all renderers share.
 */
#include "platform/render/Renderer.h"

#include <nlohmann/json.hpp>

#include "platform/core/Fields.h"

namespace platform {

Material& Renderer::material() {
    if (!ownMaterial_) {
        material_ = std::make_shared<Material>(*material_);
        ownMaterial_ = true;
    }
    return *material_;
}

void Renderer::Deserialize(const Fields& f) {
    f.Get("sortingOrder", sortingOrder);
    if (f.Has("material") && f.json()["material"].is_object()) {
        Fields m(f.json()["material"], f.file(), f.root(), f.group());
        // material() copies the shared one first, so these overrides stay with this renderer.
        material().Deserialize(m);
    }
}

}  // namespace platform
