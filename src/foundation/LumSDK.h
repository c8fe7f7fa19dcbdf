#pragma once
// The bridge to the maker's device tools, a component on a scene object that survives
// scene loads. On a desktop there is no phone: the brand is the machine's vendor and
// product, and there is no mobile operator.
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

private:
    static inline platform::Ref<LumSDK> _ins;
};

}  // namespace LumBasic::SDK
