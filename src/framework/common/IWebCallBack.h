#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace LumBasic::Common {

// Who is told the outcome of a download.
class IWebCallBack {
public:
    virtual ~IWebCallBack() = default;
    virtual void Send(const std::string& url, const std::vector<uint8_t>& d) = 0;
    virtual void Error(const std::string& url, const std::string& e) = 0;
};

}  // namespace LumBasic::Common
