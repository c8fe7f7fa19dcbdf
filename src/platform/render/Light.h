#pragma once
// The scene's directional light (the first active one lights everything).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Light : public Component {
public:
    Color color = Color::white();
    float intensity = 1;
    Color ambient{0.35f, 0.35f, 0.4f, 1};
    // Direction the light travels: the object's forward.
    Vec3 direction() const;
    void Deserialize(const Fields& f) override;
};

}  // namespace platform
