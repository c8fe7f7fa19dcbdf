#pragma once
// A behaviour attached to a GameObject. The engine calls the lifecycle hooks in the frame
// order written down in platform/app/FrameOrder.md.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/TypeIds.h"
#include "platform/routine/Routine.h"

namespace platform {

class GameObject;
class Transform;
class Fields;
class Collision;
class Collider;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool value);
    bool isActiveAndEnabled() const;

    // Lifecycle. The per-frame hooks and the physics callbacks here do nothing but note
    // that the component's class has none of its own: the engine and the physics then stop
    // visiting it for that hook. (So an override never calls these base versions.)
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { lacks_ |= kLacksUpdate; }
    virtual void FixedUpdate() { lacks_ |= kLacksFixedUpdate; }
    virtual void LateUpdate() { lacks_ |= kLacksLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Physics callbacks, delivered after the physics step that found them.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {
        lacks_ |= kLacksCollisionEnter;
    }
    virtual void OnCollisionStay(const Collision& /*collision*/) { lacks_ |= kLacksCollisionStay; }
    virtual void OnCollisionExit(const Collision& /*collision*/) { lacks_ |= kLacksCollisionExit; }
    virtual void OnTriggerEnter(Collider* /*other*/) { lacks_ |= kLacksTriggerEnter; }
    virtual void OnTriggerStay(Collider* /*other*/) { lacks_ |= kLacksTriggerStay; }
    virtual void OnTriggerExit(Collider* /*other*/) { lacks_ |= kLacksTriggerExit; }

    // Hooks found empty so far (the kLacks bits).
    enum : uint16_t {
        kLacksUpdate = 1 << 0,
        kLacksFixedUpdate = 1 << 1,
        kLacksLateUpdate = 1 << 2,
        kLacksCollisionEnter = 1 << 3,
        kLacksCollisionStay = 1 << 4,
        kLacksCollisionExit = 1 << 5,
        kLacksTriggerEnter = 1 << 6,
        kLacksTriggerStay = 1 << 7,
        kLacksTriggerExit = 1 << 8,
    };
    bool Lacks(uint16_t hooks) const { return (lacks_ & hooks) == hooks; }

    // The dense id of this object's own class (platform/core/TypeIds.h).
    int typeId() const {
        if (typeId_ < 0) typeId_ = TypeIds::Of(typeid(*this));
        return typeId_;
    }

    // Fields authored in a template; references to other objects of the same template are
    // resolved by then. Called before Awake.
    virtual void Deserialize(const Fields& /*fields*/) {}

    // Resumable routines hosted by this component: they stop when it is disabled by
    // deactivation, destroyed, or asked to stop.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Delayed calls by name.
    void Invoke(const std::string& name, float delaySeconds, std::function<void()> call);
    void InvokeRepeating(const std::string& name, float delaySeconds, float repeatSeconds,
                         std::function<void()> call);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    template <typename T>
    T* GetComponent() const;

private:
    friend class GameObject;
    friend class Engine;
    friend class ComponentLists;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    uint8_t running_ = 0;         // bits of the engine's update lists it is in
    uint16_t lacks_ = 0;
    mutable int typeId_ = -1;
    uint64_t order_ = 0;  // place in creation order
};

}  // namespace platform
