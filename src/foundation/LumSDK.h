#pragma once
// The bridge to the maker's device tools, a component on a scene object that survives
// scene loads. On a desktop there is no phone: the brand is the machine's maker and model
// and, with no mobile operator, the operator field says the user's locale.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace LumBasic::SDK {

class LumSDK : public platform::Component {
public:
    // Created on first use (a scene object "LumSDK" kept across scene loads); nullptr
    // while no engine runs.
    static LumSDK* Ins();
    std::string GetPhoneBrand();
    std::string GetOperators();
    // A desktop has no mobile operator; what the field is read for (the market a device
    // is used in) is said best by the user's locale, e.g. "pt_PT". "none" without one.
    static std::string DesktopOperators();

private:
    static inline platform::Ref<LumSDK> _ins;
};

}  // namespace LumBasic::SDK
