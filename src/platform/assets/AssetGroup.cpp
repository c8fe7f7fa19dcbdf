/*
 * Loads assets on demand and owns them in a cache keyed by type and path. Load<T> reaches
 * LoadTyped, which answers from the cache or runs a loader: the one registered for the type if
 * there is one, otherwise the built-in one picked by LoaderFor. The loaders below find their file
 * through Content, check its shape and give back nullptr on failure. Callers get raw pointers that
 * stay valid only until Release, Clear or the end of the group.
 */
#include "platform/assets/AssetGroup.h"

#include "platform/assets/Content.h"
#include "platform/assets/RecordRegistry.h"
#include "platform/assets/Template.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"

namespace platform {
namespace {
// The table is made on first use, so media types can register from static initializers in any
// order.
std::unordered_map<std::type_index, AssetLoaders::Loader>& LoaderMap() {
    static std::unordered_map<std::type_index, AssetLoaders::Loader> m;
    return m;
}
std::string BaseName(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

void AssetLoaders::Register(std::type_index type, Loader loader) {
    LoaderMap()[type] = std::move(loader);
}

const AssetLoaders::Loader* AssetLoaders::Find(std::type_index type) {
    auto it = LoaderMap().find(type);
    return it == LoaderMap().end() ? nullptr : &it->second;
}

AssetGroup::AssetGroup(std::string key) : key_(std::move(key)) {}
AssetGroup::~AssetGroup() = default;

Asset* AssetGroup::LoadTyped(const std::string& path, std::type_index type,
                             const AssetLoaders::Loader& fallback) {
    // The type is part of the key, so one path loaded as two types gives two separate assets.
    std::string cacheKey = std::string(type.name()) + "|" + path;
    auto it = assets_.find(cacheKey);
    if (it != assets_.end()) return it->second.get();
    const AssetLoaders::Loader* loader = AssetLoaders::Find(type);
    if (!loader && !fallback) {
        Log::Error("no loader for the asset type of \"" + path + "\"");
        return nullptr;
    }
    // The loader gets this group and may load further assets into it, so the iterator from the
    // lookup above must not be used after this call.
    std::unique_ptr<Asset> asset = loader ? (*loader)(path, *this) : fallback(path, *this);
    // A failure is not cached; the next call for the same path tries again.
    if (!asset) return nullptr;
    asset->set_path(path);
    if (asset->name().empty()) asset->set_name(BaseName(path));
    Asset* raw = asset.get();
    assets_[cacheKey] = std::move(asset);
    return raw;
}

// The load has already run by now and only its result is held back: a request made in frame 10
// reports done from frame 11. A failed load becomes done too, with a null asset.
std::shared_ptr<AssetRequest> AssetGroup::Request(Asset* a) {
    auto r = std::make_shared<AssetRequest>();
    r->asset_ = a;
    r->readyFrame_ = Time::frameCount() + 1;
    return r;
}

void AssetGroup::Release(const std::string& path) {
    std::erase_if(assets_, [&](const auto& kv) {
        // The first bar ends the type name and the rest is the path, so one call drops the asset
        // under each type it was loaded as.
        auto bar = kv.first.find('|');
        return kv.first.compare(bar + 1, std::string::npos, path) == 0;
    });
}

void AssetGroup::Clear() {
    assets_.clear();
}

std::shared_ptr<AssetRequest> AssetGroup::LoadSceneBundleAsync(const std::string& scenePath) {
    auto file = Content::Resolve(scenePath, {".scene.json"});
    if (!file) return nullptr;
    auto r = std::make_shared<AssetRequest>();
    r->readyFrame_ = Time::frameCount() + 1;
    return r;
}

std::unique_ptr<Asset> LoadTextAsset(const std::string& path, AssetGroup&) {
    auto file = Content::Resolve(path, {"", ".txt", ".json", ".csv"});
    if (!file) return nullptr;
    auto text = Content::ReadFile(*file);
    if (!text) return nullptr;
    auto a = std::make_unique<TextAsset>();
    a->text = std::move(*text);
    return a;
}

std::unique_ptr<Asset> LoadTemplate(const std::string& path, AssetGroup&) {
    auto file = Content::Resolve(path, {".prefab.json", ".json"});
    if (!file) return nullptr;
    auto json = Content::ReadJson(*file);
    if (!json) return nullptr;
    if (!json->is_object() || !json->contains("template") || !(*json)["template"].is_object()) {
        Log::Error(file->string() + ": not a template (expected an object with \"template\")");
        return nullptr;
    }
    auto t = std::make_unique<Template>();
    t->root = std::move((*json)["template"]);
    t->file = file->string();
    return t;
}

std::unique_ptr<Asset> LoadRecord(const std::string& path, AssetGroup& group) {
    auto file = Content::Resolve(path, {".asset.json", ".json"});
    if (!file) return nullptr;
    auto json = Content::ReadJson(*file);
    if (!json) return nullptr;
    // On a non-const object operator[] adds a null for a missing key, so this one test also
    // catches a file without "record".
    if (!json->is_object() || !(*json)["record"].is_string()) {
        Log::Error(file->string() + ": not a data record (expected \"record\": type name)");
        return nullptr;
    }
    std::string type = (*json)["record"].get<std::string>();
    auto record = RecordRegistry::Create(type);
    if (!record) {
        Log::Error(file->string() + ": unknown record type \"" + type + "\"");
        return nullptr;
    }
    // A record without "fields" is still deserialized, from this empty object.
    static const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json& fields = json->contains("fields") ? (*json)["fields"] : empty;
    if (!fields.is_object()) {
        Log::Error(file->string() + ": \"fields\" must be an object");
        return nullptr;
    }
    record->Deserialize(Fields(fields, file->string(), nullptr, &group));
    return record;
}

AssetGroup& Resources::Group() {
    static AssetGroup group("Resources");
    return group;
}

void Resources::UnloadAll() {
    Group().Clear();
}

}  // namespace platform
