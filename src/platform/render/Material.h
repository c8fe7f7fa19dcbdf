#pragma once
// How a surface looks: colour, texture, lighting, transparency and the two animated looks
// of the arena's deadly surfaces. Renderers share a material until one asks for its own.
#include <memory>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Texture2D.h"

namespace platform {

class Fields;

enum class MaterialLook { Standard = 0, Water = 1, Magma = 2 };
enum class BlendMode { Opaque = 0, Alpha = 1, Additive = 2 };

struct Material {
    Color color = Color::white();
    Ref<Texture2D> mainTexture;
    Vec2 mainTextureScale{1, 1};
    Vec2 mainTextureOffset{0, 0};
    bool lit = true;
    BlendMode blend = BlendMode::Opaque;
    MaterialLook look = MaterialLook::Standard;
    // Larger draws later; transparent materials draw after opaque ones whatever the queue.
    int renderQueue = 2000;

    bool transparent() const { return blend != BlendMode::Opaque; }
    // Reads {"color", "texture" (asset path), "lit", "blend" (0-2) or "transparent",
    // "look" (0-2 or "water"/"magma"), "renderQueue"}.
    void Deserialize(const Fields& f);
    static std::shared_ptr<Material> Default();
};

}  // namespace platform
