/*
 * Builds a JSON snapshot of the active scene's name and the object tree. ToJson starts from the
 * roots Scene lists, and Object describes one object and calls itself for its children, so the
 * output nests as the objects do.
 */
#include "platform/app/SceneDump.h"

#include <nlohmann/json.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace platform {

nlohmann::json SceneDump::Object(const GameObject& obj) {
    nlohmann::json j;
    j["name"] = obj.name();
    j["active"] = obj.activeSelf();
    j["layer"] = obj.layer();
    j["tag"] = obj.tag();
    j["persistent"] = obj.persistent();
    // Starting from an explicit array makes an empty list come out as [] and not null. Components
    // marked destroyed are left out, like destroyed children below.
    nlohmann::json comps = nlohmann::json::array();
    for (auto& c : obj.components())
        if (!c->IsDestroyed()) comps.push_back(ComponentRegistry::TypeName(*c));
    j["components"] = comps;
    // What a label shows, so end-to-end runs can check the screens' figures.
    if (auto* text = obj.GetComponent<Text>()) j["text"] = text->text();
    nlohmann::json kids = nlohmann::json::array();
    for (auto& child : obj.children())
        if (!child->IsDestroyed()) kids.push_back(Object(*child));
    j["children"] = kids;
    return j;
}

nlohmann::json SceneDump::ToJson() {
    nlohmann::json roots = nlohmann::json::array();
    for (GameObject* g : Scene::Roots())
        roots.push_back(Object(*g));
    nlohmann::json j;
    j["scene"] = Scene::Active().name();
    j["objects"] = roots;
    return j;
}

}  // namespace platform
