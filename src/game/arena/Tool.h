#pragma once
// Small scene helpers of the arena game.
namespace platform {
class Transform;
}

namespace Korvo::Rondafel {

struct Tool {
    // Puts the object and all its descendants, inactive ones included, on `layer`.
    static void Layer(platform::Transform* transform, int layer);
};

}  // namespace Korvo::Rondafel
