#pragma once
// An entry of the asset cache's load queue: stored and fetched by Key once it is done.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "platform/assets/AssetGroup.h"
#include "platform/core/Object.h"

namespace LumBasic::Common {

// The asset type an entry loads, with the typed loads of the asset group that serve it.
struct CacheType {
    std::type_index id = typeid(platform::Asset);
    std::function<platform::Asset*(platform::AssetGroup&, const std::string&)> load;
    std::function<std::shared_ptr<platform::AssetRequest>(platform::AssetGroup&,
                                                          const std::string&)>
        loadAsync;

    template <typename T>
    static CacheType Of() {
        return {typeid(T),
                [](platform::AssetGroup& g, const std::string& p) -> platform::Asset* {
                    return g.Load<T>(p);
                },
                [](platform::AssetGroup& g, const std::string& p) { return g.LoadAsync<T>(p); }};
    }
    // Entries that name no type load the file as it stands: there is no single asset type
    // that every file can be read as, and the whole text is what such callers want.
    static CacheType Default() { return Of<platform::TextAsset>(); }
};

class CacheBase {
public:
    explicit CacheBase(std::string key) : CacheBase(std::move(key), CacheType::Default()) {}
    CacheBase(std::string key, CacheType type) : key_(std::move(key)), type_(std::move(type)) {}
    virtual ~CacheBase() = default;

    const std::string& Key() const { return key_; }
    const CacheType& Type() const { return type_; }
    // The loaded object; null until loaded, after unloading, or once its group dropped it.
    platform::Asset* asset() const { return asset_.get(); }
    void set_asset(platform::Asset* a) { asset_ = a; }

    virtual const std::optional<std::string>& Error() const { return error_; }
    virtual void set_Error(std::optional<std::string> e) { error_ = std::move(e); }
    virtual bool IsDone() { return true; }
    virtual void OnLoad() {}
    virtual void OnUnload() {}
    // Frames to pause after unloading this entry; the center itself does not consult it.
    virtual int UnloadWait() { return 0; }

private:
    std::string key_;
    CacheType type_;
    platform::Ref<platform::Asset> asset_;
    std::optional<std::string> error_;
};

}  // namespace LumBasic::Common
