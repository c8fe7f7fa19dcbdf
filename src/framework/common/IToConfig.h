#pragma once
// A record that can be filled from a parsed JSON document (a configuration table).
#include <nlohmann/json.hpp>

namespace LumBasic::Common {

class IToConfig {
public:
    virtual ~IToConfig() = default;
    virtual void ToConfig(const nlohmann::json& jsonData) = 0;
};

}  // namespace LumBasic::Common
