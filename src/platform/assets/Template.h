#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "platform/assets/Asset.h"

namespace platform {

// A template (prefab): a tree of objects to instantiate.
class Template : public Asset {
public:
    nlohmann::json root;
    std::string file;
};

}  // namespace platform
