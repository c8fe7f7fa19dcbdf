#pragma once
// The bridge to the maker's device tools. On a desktop there is no phone: the brand is
// the machine's vendor and product, and there is no mobile operator.
#include <string>

namespace LumBasic::SDK {

class LumSDK {
public:
    static LumSDK& Ins();
    std::string GetPhoneBrand();
    std::string GetOperators();

private:
    LumSDK() = default;
};

}  // namespace LumBasic::SDK
