/*
 * Pushes a ball for as long as it stays in the trigger. Start derives the band length from the
 * box, and OnTriggerStay turns the ball's distance into a force through MatchRules::FanWind.
 */
#include "game/arena/FanBase.h"

#include "game/arena/BallConst.h"
#include "game/arena/BallGameManage.h"
#include "game/arena/BallInput.h"
#include "game/arena/MatchRules.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(FanBase);

void FanBase::Deserialize(const platform::Fields& f) {
    f.Get("wind_1", wind_1);
    f.Get("wind_2", wind_2);
    f.Get("wind_3", wind_3);
}

void FanBase::Start() {
    if (!boxCollider) boxCollider = GetComponent<platform::BoxCollider>();
    // A centre z of 3 and a size z of 6 give bands of 3. Without a box the length stays 0 and
    // FanWind answers wind_1.
    if (boxCollider) distance = (boxCollider->center().z + boxCollider->size().z) / 3;
}

void FanBase::OnTriggerStay(platform::Collider* other) {
    if (!other) return;
    platform::Rigidbody* body = other->attachedRigidbody();
    // The collider may sit on a child, so tag and BallInput are looked up on the rigidbody's
    // object.
    platform::GameObject* obj = body ? body->gameObject() : other->gameObject();
    if (!obj->CompareTag(BallConst::PlayerTag)) return;
    BallInput* ball = obj->GetComponent<BallInput>();
    // The wind blows on the match the ball plays in, while it is not paused.
    if (!ball || !ball->gameManage || ball->gameManage->isPause) return;
    float d = platform::Vec3::Distance(transform()->position(), ball->transform()->position());
    ball->AddForce(transform()->forward() *
                   MatchRules::FanWind(d, distance, wind_1, wind_2, wind_3));
}

}  // namespace Korvo::Rondafel
