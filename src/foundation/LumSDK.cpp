/*
 * Creates the component on demand and answers from the desktop's system information. When Ins()
 * gives null, CommonTool asks SystemInfo and DesktopOperators() directly, so the answers are the
 * same with or without an engine.
 */
#include "foundation/LumSDK.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/device/SystemInfo.h"

namespace LumBasic::SDK {

PLATFORM_COMPONENT(LumSDK);

LumSDK* LumSDK::Ins() {
    if (!_ins && platform::Engine::Exists()) {
        auto* host = platform::GameObject::Create("LumSDK");
        host->DontDestroyOnLoad();
        _ins = host->AddComponent<LumSDK>();
    }
    return _ins.get();
}

std::string LumSDK::GetPhoneBrand() {
    return platform::SystemInfo::deviceModel();
}

std::string LumSDK::GetOperators() {
    return DesktopOperators();
}

std::string LumSDK::DesktopOperators() {
    const std::string locale = platform::SystemInfo::locale();
    return locale.empty() ? "none" : locale;
}

}  // namespace LumBasic::SDK
