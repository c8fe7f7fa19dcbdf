#include "framework/common/CacheAssetAsync.h"

namespace LumBasic::Common {

CacheAssetAsync::CacheAssetAsync(std::string key, std::string path, platform::AssetGroup& group)
    : CacheAsset(std::move(key), std::move(path), group) {}

CacheAssetAsync::CacheAssetAsync(std::string key, std::string path, CacheType type,
                                 platform::AssetGroup& group)
    : CacheAsset(std::move(key), std::move(path), std::move(type), group) {}

void CacheAssetAsync::OnLoad() {
    request_ = Type().loadAsync(*assets, path_);
    loaded_ = true;
}

bool CacheAssetAsync::IsDone() {
    if (state == 2) return true;
    if (request_ && !request_->isDone()) return false;
    state = 2;
    _ass = request_ ? request_->asset() : nullptr;
    if (!_ass) set_Error("no asset");
    set_asset(_ass.get());
    return true;
}

void CacheAssetAsync::OnUnload() {
    // A request still in flight would hand over an asset the group has just dropped: let it
    // finish empty instead.
    request_.reset();
    CacheAsset::OnUnload();
}

}  // namespace LumBasic::Common
