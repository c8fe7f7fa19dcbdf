#pragma once
// The floating gold marker of a kill: "+" and the kill reward in 3D text, turned toward the
// main camera, rising for a moment and then gone.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class TextMesh;
}

namespace Korvo::Rondafel {

class AddGold : public platform::Component {
public:
    platform::Ref<platform::TextMesh> text3d;

    // Shows "+gold", rises 3 units over 2.5 seconds and destroys the marker.
    void Show(int gold);
    void Start() override;
    void Deserialize(const platform::Fields& fields) override;
};

}  // namespace Korvo::Rondafel
