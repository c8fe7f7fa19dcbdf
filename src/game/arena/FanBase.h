#pragma once
// A wind fan on a map variant: its trigger box blows every ball inside along the fan's
// forward direction, with a strength by distance band.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class BoxCollider;
}

namespace Korvo::Rondafel {

class FanBase : public platform::Component {
public:
    float wind_1 = 0;
    float wind_2 = 0;
    float wind_3 = 0;
    platform::Ref<platform::BoxCollider> boxCollider;
    float distance = 0;

    void Start() override;
    void OnTriggerStay(platform::Collider* other) override;
    void Deserialize(const platform::Fields& fields) override;
};

}  // namespace Korvo::Rondafel
