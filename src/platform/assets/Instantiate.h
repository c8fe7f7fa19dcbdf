#pragma once
// Builds object trees from templates. The whole tree exists and every field is set before
// the first Awake runs, so components can rely on the references they were given.
#include <nlohmann/json_fwd.hpp>

#include "platform/core/Math.h"

namespace platform {

class GameObject;
class Transform;
class Template;
class AssetGroup;

// nullptr (and a logged error) when the template is malformed at its root.
GameObject* Instantiate(const Template& tpl, Transform* parent = nullptr,
                        AssetGroup* group = nullptr);
GameObject* Instantiate(const Template& tpl, Vec3 position, Quat rotation,
                        Transform* parent = nullptr, AssetGroup* group = nullptr);
// One node of a template or scene file.
GameObject* InstantiateNode(const nlohmann::json& node, const std::string& file, Transform* parent,
                            AssetGroup* group);
}  // namespace platform
