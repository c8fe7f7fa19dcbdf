/*
 * Answers device questions through one shared object, built on the first Ins() call and kept
 * afterwards.
 */
#include "datanet/LumSDK.h"

#include "platform/device/SystemInfo.h"

namespace LumBasic::SDK {

LumSDK& LumSDK::Ins() {
    static LumSDK _ins;
    return _ins;
}

std::string LumSDK::GetPhoneBrand() {
    return platform::SystemInfo::deviceModel();
}

std::string LumSDK::GetOperators() {
    return "none";
}

}  // namespace LumBasic::SDK
