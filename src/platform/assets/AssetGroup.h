#pragma once
// An asset group: the loaded assets of one module (the asset-package loader's unit).
// Loads are cached by path and type; Release drops one asset, Clear drops all.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "platform/assets/Asset.h"
#include "platform/core/Time.h"

namespace platform {

class Template;

class AssetGroup;

// How a type of asset is read from content; media types register theirs.
class AssetLoaders {
public:
    using Loader =
        std::function<std::unique_ptr<Asset>(const std::string& path, AssetGroup& group)>;
    static void Register(std::type_index type, Loader loader);
    static const Loader* Find(std::type_index type);
};

// A load that completes on a later frame.
class AssetRequest {
public:
    bool isDone() const { return Time::frameCount() >= readyFrame_; }
    float progress() const { return isDone() ? 1.0f : 0.5f; }
    Asset* asset() const { return isDone() ? asset_ : nullptr; }
    template <typename T>
    T* As() const {
        return dynamic_cast<T*>(asset());
    }

private:
    friend class AssetGroup;
    Asset* asset_ = nullptr;
    int readyFrame_ = 0;
};

class AssetGroup {
public:
    explicit AssetGroup(std::string key);
    ~AssetGroup();
    const std::string& key() const { return key_; }
    // Kept across scene loads: the group lives until destroyed by its owner.
    void DontDestroyOnLoad() { persistent_ = true; }
    bool persistent() const { return persistent_; }

    template <typename T>
    T* Load(const std::string& path) {
        return dynamic_cast<T*>(LoadTyped(path, typeid(T), LoaderFor<T>()));
    }
    template <typename T>
    std::shared_ptr<AssetRequest> LoadAsync(const std::string& path) {
        return Request(Load<T>(path));
    }
    void Release(const std::string& path);
    void Clear();
    size_t count() const { return assets_.size(); }

    // The package that holds a module's scene: a request when the scene file is delivered
    // in this group's package folder, nullptr when it is a built-in scene.
    std::shared_ptr<AssetRequest> LoadSceneBundleAsync(const std::string& scenePath);

private:
    template <typename T>
    static AssetLoaders::Loader LoaderFor();
    Asset* LoadTyped(const std::string& path, std::type_index type,
                     const AssetLoaders::Loader& fallback);
    std::shared_ptr<AssetRequest> Request(Asset* a);

    std::string key_;
    bool persistent_ = false;
    std::unordered_map<std::string, std::unique_ptr<Asset>> assets_;  // key: type + path
};

// Built-in loaders.
std::unique_ptr<Asset> LoadTextAsset(const std::string& path, AssetGroup& group);
std::unique_ptr<Asset> LoadTemplate(const std::string& path, AssetGroup& group);
std::unique_ptr<Asset> LoadRecord(const std::string& path, AssetGroup& group);

template <typename T>
AssetLoaders::Loader AssetGroup::LoaderFor() {
    if constexpr (std::is_base_of_v<DataRecord, T>) {
        return LoadRecord;
    } else if constexpr (std::is_same_v<T, Template>) {
        return LoadTemplate;
    } else if constexpr (std::is_same_v<T, TextAsset>) {
        return LoadTextAsset;
    } else {
        return nullptr;
    }
}

// The engine's named resources, always available: content under "Resources/".
class Resources {
public:
    template <typename T>
    static T* Load(const std::string& name) {
        return Group().Load<T>("Resources/" + name);
    }
    static AssetGroup& Group();
    static void UnloadAll();
};

}  // namespace platform
