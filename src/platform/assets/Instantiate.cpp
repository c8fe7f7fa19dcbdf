/*
 * Builds game objects from JSON nodes in two passes. Builder::Build first creates the objects and
 * components, descending into children and nested templates, and queues each component's JSON;
 * ApplyFields then fills the components in, so their fields can refer to objects that come later
 * in the tree. InstantiateNode runs both passes inside an engine batch and activates the finished
 * tree afterwards. Problems below the root are logged and the affected part is left out, while the
 * rest is still built.
 */
#include "platform/assets/Instantiate.h"

#include <exception>
#include <vector>

#include "platform/assets/AssetGroup.h"
#include "platform/assets/Template.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

// One component waiting for its fields. The JSON is pointed to, not copied, so the scene or
// template it belongs to must stay loaded and unchanged until ApplyFields has run.
struct Pending {
    Component* component;
    const nlohmann::json* json;
    GameObject* root;
    std::string file;
};

class Builder {
public:
    explicit Builder(AssetGroup* group) : group_(group) {}

    GameObject* Build(const nlohmann::json& node, const std::string& file, Transform* parent,
                      GameObject* root, const std::string& where) {
        if (!node.is_object()) {
            Log::Error(file + ": object at " + where + " is not a JSON object");
            return nullptr;
        }
        if (node.contains("template")) return BuildNested(node, file, parent, where);

        std::string name = "GameObject";
        Fields nodeFields(node, file);
        nodeFields.Get("name", name);
        bool rect = node.contains("rect");
        GameObject* obj = GameObject::Create(name, parent, rect);
        // The first object built becomes the root for everything below it. BuildNested passes
        // nullptr, so a nested template gets a root of its own and its fields are read against
        // that, not against the outer tree.
        if (!root) root = obj;
        // The path used in messages: a "Cell" inside a top-level "Board" is reported as
        // "/Board/Cell".
        std::string here = where + "/" + name;

        int layer = 0;
        if (nodeFields.Get("layer", layer)) {
            if (layer < 0 || layer > 31) {
                // A bad layer is reported but does not stop the build; the object keeps the layer
                // it was created with.
                Log::Error(file + ": " + here + ": layer " + std::to_string(layer) +
                           " is not in 0..31");
            } else {
                obj->set_layer(layer);
            }
        }
        std::string tag;
        if (nodeFields.Get("tag", tag)) obj->set_tag(tag);
        bool active = true;
        if (nodeFields.Get("active", active) && !active) obj->SetActive(false);

        // The presence of "rect" decides the kind of transform, and a "transform" key beside it is
        // then not read. A boolean is accepted without a message, so "rect": true asks for a rect
        // with nothing set.
        const char* transformKey = rect ? "rect" : "transform";
        if (node.contains(transformKey)) {
            const nlohmann::json& t = node[transformKey];
            if (t.is_object()) {
                obj->transform()->Deserialize(Fields(t, file, root, group_));
            } else if (!t.is_boolean()) {
                Log::Error(file + ": " + here + ": \"" + transformKey + "\" must be an object");
            }
        }

        if (node.contains("components")) {
            const nlohmann::json& list = node["components"];
            if (!list.is_array()) {
                Log::Error(file + ": " + here + ": \"components\" must be an array");
            } else {
                for (const nlohmann::json& cj : list)
                    AddComponent(obj, cj, file, root, here);
            }
        }
        if (node.contains("children")) {
            const nlohmann::json& kids = node["children"];
            if (!kids.is_array()) {
                Log::Error(file + ": " + here + ": \"children\" must be an array");
            } else {
                // The result is not needed: a child that fails has logged its error, and its
                // siblings are still built.
                for (const nlohmann::json& child : kids)
                    Build(child, file, obj->transform(), root, here);
            }
        }
        return obj;
    }

    void ApplyFields() {
        for (auto& p : pending_) {
            // Reading an earlier component's fields may have destroyed this one.
            if (p.component->IsDestroyed()) continue;
            // Caught for each component, so one with bad fields does not keep the others from
            // getting theirs.
            try {
                p.component->Deserialize(Fields(*p.json, p.file, p.root, group_));
            } catch (const std::exception& e) {
                Log::Error(p.file + ": fields of " + ComponentRegistry::TypeName(*p.component) +
                           " on \"" + p.component->name() + "\": " + e.what());
            }
        }
        pending_.clear();
    }

private:
    void AddComponent(GameObject* obj, const nlohmann::json& cj, const std::string& file,
                      GameObject* root, const std::string& here) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            Log::Error(file + ": " + here + ": a component needs a \"type\" name");
            return;
        }
        std::string type = cj["type"].get<std::string>();
        auto c = ComponentRegistry::Create(type);
        if (!c) {
            Log::Error(file + ": " + here + ": unknown component type \"" + type + "\" skipped");
            return;
        }
        // Set before the component is attached, so AddComponent already sees the right state.
        if (cj.contains("enabled") && cj["enabled"].is_boolean())
            c->set_enabled(cj["enabled"].get<bool>());
        Component* raw = obj->AddComponent(std::move(c));
        pending_.push_back({raw, &cj, root, file});
    }

    GameObject* BuildNested(const nlohmann::json& node, const std::string& file, Transform* parent,
                            const std::string& where) {
        std::string path;
        Fields f(node, file);
        if (!f.Get("template", path)) return nullptr;
        // The caller's group is searched first, then the shared resources. The path is used as
        // written here, without the "Resources/" prefix that Resources::Load adds.
        AssetGroup& g = group_ ? *group_ : Resources::Group();
        const Template* tpl = g.Load<Template>(path);
        if (!tpl && group_) tpl = Resources::Group().Load<Template>(path);
        if (!tpl) {
            Log::Error(file + ": " + where + ": template \"" + path + "\" not found");
            return nullptr;
        }
        // Only the name, active state and transform are taken from the placing node; layer, tag,
        // components and children come from the template.
        GameObject* obj = Build(tpl->root, tpl->file, parent, nullptr, where);
        if (!obj) return nullptr;
        // The placing node may rename, hide and move the instance.
        std::string name;
        if (f.Get("name", name)) obj->set_name(name);
        bool active = true;
        // Applied both ways, unlike in Build, so a placing node can also switch on a template
        // whose root is inactive.
        if (f.Get("active", active)) obj->SetActive(active);
        for (const char* key : {"transform", "rect"})
            if (node.contains(key) && node[key].is_object())
                obj->transform()->Deserialize(Fields(node[key], file, obj, group_));
        return obj;
    }

    AssetGroup* group_;
    std::vector<Pending> pending_;
};

}  // namespace

GameObject* InstantiateNode(const nlohmann::json& node, const std::string& file, Transform* parent,
                            AssetGroup* group) {
    Engine& engine = Engine::Get();
    GameObject* root = nullptr;
    {
        // The inner braces end the batch before the check below, but only after the fields are
        // applied.
        Engine::BatchScope batch;
        Builder b(group);
        root = b.Build(node, file, parent, nullptr, "");
        b.ApplyFields();
    }
    // If batching is still on, an outer batch is open, as when a component instantiates a template
    // while its fields are read; the tree is then not activated here.
    if (root && !engine.batching()) engine.ActivateTree(root);
    return root;
}

GameObject* Instantiate(const Template& tpl, Transform* parent, AssetGroup* group) {
    return InstantiateNode(tpl.root, tpl.file, parent, group);
}

GameObject* Instantiate(const Template& tpl, Vec3 position, Quat rotation, Transform* parent,
                        AssetGroup* group) {
    GameObject* obj = Instantiate(tpl, parent, group);
    if (obj) {
        // Without an outer batch the tree is already active at this point, so code run by the
        // activation sees the template's own placement, not this one.
        obj->transform()->set_position(position);
        obj->transform()->set_rotation(rotation);
    }
    return obj;
}

}  // namespace platform
