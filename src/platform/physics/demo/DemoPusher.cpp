/*
 * Gives the Rigidbody on its own object a horizontal impulse once per interval, the first after a
 * random part of one interval, so pushers started together need not fire together.
 */
#include "platform/physics/demo/DemoPusher.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

void DemoPusher::Deserialize(const Fields& f) {
    f.Get("strength", strength);
    f.Get("interval", interval);
    f.Get("bias", bias);
}

void DemoPusher::Start() {
    next_ = Time::time() + Random::Range(0.0f, interval);
}

void DemoPusher::FixedUpdate() {
    if (Time::fixedTime() < next_) return;
    next_ += interval;
    auto* rb = GetComponent<Rigidbody>();
    if (!rb) return;
    float angle = Random::Range(0.0f, 2 * kPi);
    Vec3 random{std::cos(angle), 0, std::sin(angle)};
    Vec3 p = transform()->position();
    Vec3 inward = Vec3{-p.x, 0, -p.z}.normalized();
    // With bias 0.5, p = (3, 0, 0) and random = (0, 0, 1), the blend is (-0.5, 0, 0.5);
    // normalising it leaves the push's size to strength.
    Vec3 dir = (random * (1 - bias) + inward * bias).normalized();
    rb->AddForce(dir * strength, ForceMode::Impulse);
}

PLATFORM_COMPONENT(DemoPusher);

}  // namespace platform
