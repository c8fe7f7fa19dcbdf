#pragma once
#include <nlohmann/json_fwd.hpp>

namespace platform {

class GameObject;

// The live object tree as JSON: each object
// {"name", "active", "layer", "tag", "persistent", "components": [type names], "children": [...]}.
class SceneDump {
public:
    static nlohmann::json ToJson();
    static nlohmann::json Object(const GameObject& obj);
};

}  // namespace platform
