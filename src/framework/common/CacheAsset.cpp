/*
 * Loads an asset by path from its group and publishes it through the base entry, or records an
 * error when nothing came back.
 */
#include "framework/common/CacheAsset.h"

namespace LumBasic::Common {

CacheAsset::CacheAsset(std::string key, std::string path, platform::AssetGroup& group)
    : CacheAsset(std::move(key), std::move(path), CacheType::Default(), group) {}

CacheAsset::CacheAsset(std::string key, std::string path, CacheType type,
                       platform::AssetGroup& group)
    : CacheBase(std::move(key), std::move(type)), path_(std::move(path)), assets(&group) {}

void CacheAsset::OnLoad() {
    _ass = Type().load(*assets, path_);
    loaded_ = true;
    if (!_ass) {
        set_Error("no asset");
        set_asset(nullptr);
    } else {
        set_asset(_ass.get());
    }
}

void CacheAsset::OnUnload() {
    // loaded_ limits this to one Release per load, so unloading twice or before loading only
    // clears the published asset.
    if (loaded_) {
        assets->Release(path_);
        _ass.reset();
        loaded_ = false;
    }
    set_asset(nullptr);
}

}  // namespace LumBasic::Common
