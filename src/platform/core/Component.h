#pragma once
// A behaviour attached to a GameObject. The engine calls the lifecycle hooks in the frame
// order written down in platform/app/FrameOrder.md.
#include <functional>
#include <string>

#include "platform/core/Object.h"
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

    // Lifecycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Physics callbacks, delivered after the physics step that found them.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}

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
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
};

}  // namespace platform
