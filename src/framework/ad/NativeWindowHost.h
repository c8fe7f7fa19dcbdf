#pragma once
// The scene side of a native advert's window: made from its template when the unit loads,
// parked inactive without a parent, placed under the host's node for a show.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace LumBasic::AD {

class NativeWindowHost {
public:
    // The window component of a fresh copy of template `name` (a resource), inactive;
    // null (logged) when the template or its component is missing.
    template <typename T>
    static T* Create(const std::string& name, bool keepAcrossScenes) {
        auto* obj = Instantiate(name);
        if (!obj) return nullptr;
        auto* window = obj->GetComponent<T>();
        Park(obj, window != nullptr, keepAcrossScenes, name);
        return window;
    }
    static void Show(platform::Component& window, platform::Transform* parent);
    static void Hide(platform::Component& window);
    static bool IsShown(const platform::Component& window);
    static void Destroy(platform::Component* window);

private:
    static platform::GameObject* Instantiate(const std::string& name);
    static void Park(platform::GameObject* obj, bool ok, bool keepAcrossScenes,
                     const std::string& name);
};

}  // namespace LumBasic::AD
