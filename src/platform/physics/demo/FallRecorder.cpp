/*
 * Handles a trigger hit by storing the fallen object's name, logging it, adding a marker child and
 * switching the object off.
 */
#include "platform/physics/demo/FallRecorder.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

void FallRecorder::OnTriggerEnter(Collider* other) {
    Rigidbody* rb = other->attachedRigidbody();
    // The collider may sit on a descendant of the body, so the body's object is preferred.
    GameObject* fell = rb ? rb->gameObject() : other->gameObject();
    fallen_.push_back(fell->name());
    Log::Info(fmt::format("{} fell at {:.2f} s", fell->name(), Time::time()));
    GameObject::Create("Fell " + fell->name(), transform());
    fell->SetActive(false);
}

PLATFORM_COMPONENT(FallRecorder);

}  // namespace platform
