/*
 * Fills a material from fields, loading its texture through the fields' own asset group or else
 * the global one, and provides a shared default.
 */
#include "platform/render/Material.h"

#include <nlohmann/json.hpp>

#include "platform/assets/AssetGroup.h"
#include "platform/core/Fields.h"

namespace platform {

void Material::Deserialize(const Fields& f) {
    f.Get("color", color);
    f.Get("lit", lit);
    bool transparent = false;
    if (f.Get("transparent", transparent))
        blend = transparent ? BlendMode::Alpha : BlendMode::Opaque;
    // Read after "transparent", so an explicit blend wins when both are given.
    f.Get("blend", blend);
    std::string look_;
    if (f.Has("look") && f.json()["look"].is_string()) {
        look_ = f.json()["look"].get<std::string>();
        // A word other than these two gives the standard look.
        look = look_ == "water"   ? MaterialLook::Water
               : look_ == "magma" ? MaterialLook::Magma
                                  : MaterialLook::Standard;
    } else {
        f.Get("look", look);
    }
    f.Get("renderQueue", renderQueue);
    f.Get("textureScale", mainTextureScale);
    f.Get("textureOffset", mainTextureOffset);
    std::string tex = f.AssetPath("texture");
    if (!tex.empty()) {
        AssetGroup& g = f.group() ? *f.group() : Resources::Group();
        mainTexture = g.Load<Texture2D>(tex);
    }
}

std::shared_ptr<Material> Material::Default() {
    // One instance for all callers: a change to it shows wherever it is used.
    static auto m = std::make_shared<Material>();
    return m;
}

}  // namespace platform
