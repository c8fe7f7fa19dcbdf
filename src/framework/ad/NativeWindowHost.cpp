/*
 * Makes native advert windows from templates and moves them between parked and shown. Create runs
 * Instantiate and then Park; Show and Hide can then alternate until Destroy.
 */
#include "framework/ad/NativeWindowHost.h"

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"
#include "platform/assets/Asset.h"
#include "platform/assets/AssetGroup.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace LumBasic::AD {

platform::GameObject* NativeWindowHost::Instantiate(const std::string& name) {
    auto* tpl = platform::Resources::Load<platform::Template>(name);
    auto* obj = tpl ? platform::Instantiate(*tpl) : nullptr;
    if (!obj) XDebug::LogError("native advert window template missing: " + name, LogHelper::SYS);
    return obj;
}

void NativeWindowHost::Park(platform::GameObject* obj, bool ok, bool keepAcrossScenes,
                            const std::string& name) {
    // Here the copy lacks the requested component. It is destroyed so that Create's null result
    // leaves no stray object behind.
    if (!ok) {
        XDebug::LogError("native advert window without its component: " + name, LogHelper::SYS);
        platform::Destroy(obj);
        return;
    }
    obj->SetActive(false);
    if (keepAcrossScenes) obj->DontDestroyOnLoad();
}

void NativeWindowHost::Show(platform::Component& window, platform::Transform* parent) {
    auto* t = window.transform();
    // The parent is set before scale and position, which are relative to it, and activation comes
    // last so that the window appears already in place.
    t->SetParent(parent, false);
    t->set_localScale({1, 1, 1});
    t->set_localPosition({0, 0, 0});
    window.gameObject()->SetActive(true);
}

void NativeWindowHost::Hide(platform::Component& window) {
    window.transform()->SetParent(nullptr, false);
    window.gameObject()->SetActive(false);
}

bool NativeWindowHost::IsShown(const platform::Component& window) {
    return window.gameObject()->activeSelf();
}

// Removes the whole object, not just the component; null is accepted.
void NativeWindowHost::Destroy(platform::Component* window) {
    if (window) platform::Destroy(window->gameObject());
}

}  // namespace LumBasic::AD
