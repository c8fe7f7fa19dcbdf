/*
 * Fits a car skin to its ball in separate steps. Deserialize fills the anchors, Init hangs a
 * hidden smoke trail on tailPos, and InitCollider moves the collision shape to another object.
 * Init needs tailPos, so it has to run after Deserialize.
 */
#include "game/arena/BallCar.h"

#include "game/arena/BallConst.h"
#include "game/arena/BallGameManage.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(BallCar);

void BallCar::Deserialize(const platform::Fields& f) {
    tailPos = f.Object("tailPos");
    if (f.Has("carAnim")) carAnim = f.Component<platform::Animator>("carAnim");
}

void BallCar::Init(BallGameManage* manage) {
    if (!manage || !tailPos) return;
    platform::GameObject* trail = manage->CerateGameObj(BallConst::EffectSmogTW, tailPos.get());
    if (!trail) return;
    trail->transform()->set_localPosition({0, 0, 0});
    // The trail starts inactive. smogTrailObj stays null when the anchor or the template is
    // missing, so users must check it.
    trail->SetActive(false);
    smogTrailObj = trail;
}

void BallCar::InitCollider(platform::GameObject* ctrObj) {
    if (!ctrObj) return;
    for (platform::SphereCollider* source :
         gameObject()->GetComponentsInChildren<platform::SphereCollider>()) {
        // Sources disabled at the end of a pass are skipped here, so a later call does not copy
        // them again.
        if (!source->enabled() || source->isTrigger()) continue;
        auto* copy = ctrObj->AddComponent<platform::SphereCollider>();
        copy->set_radius(source->radius());
        // A centre is relative to its own object, so the child's offset is added: centre (0, 0.5,
        // 0) on a child at (0, 0, 1) becomes (0, 0.5, 1).
        copy->set_center(source->center() + source->transform()->localPosition());
        source->set_enabled(false);
    }
    for (platform::BoxCollider* source :
         gameObject()->GetComponentsInChildren<platform::BoxCollider>()) {
        if (!source->enabled() || source->isTrigger()) continue;
        auto* copy = ctrObj->AddComponent<platform::BoxCollider>();
        copy->set_size(source->size());
        copy->set_center(source->center() + source->transform()->localPosition());
        source->set_enabled(false);
    }
}

}  // namespace Korvo::Rondafel
