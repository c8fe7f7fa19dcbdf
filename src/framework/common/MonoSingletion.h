#pragma once
// A process-wide component on its own scene object, found or created on first use:
//     class CDMgr : public MonoSingletion<CDMgr> { ... };
// After the component is destroyed (typically at shutdown) Instance() answers null until a
// new one is created, so late callers do not bring it back to life.
#include "framework/common/TypeName.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace LumBasic::Common {

template <typename T>
class MonoSingletion : public platform::Component {
public:
    MonoSingletion() { IsOnDestroy = false; }

    static T* Instance() {
        if (IsOnDestroy) return nullptr;
        if (!m_instance) {
            if (T* placed = platform::GameObject::FindObjectOfType<T>()) {
                m_instance = placed;
            } else {
                auto* go = platform::GameObject::Create(SimpleTypeName<T>());
                T* created = go->template AddComponent<T>();
                m_instance = created;
                created->Init();
            }
        }
        return m_instance.get();
    }

    virtual void Init() {}

    // Derived singletons that handle OnDestroy themselves call this too.
    void OnDestroy() override {
        // The engine frees destroyed objects at the end of the frame; a replacement made in
        // the meantime must not be switched off by its predecessor's late OnDestroy.
        if (!m_instance) IsOnDestroy = true;
        StopAllRoutines();
    }

    static inline bool IsOnDestroy = false;

protected:
    static inline platform::Ref<T> m_instance;
};

}  // namespace LumBasic::Common
