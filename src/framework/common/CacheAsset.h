#pragma once
// A cache entry loaded synchronously from an asset group.
#include "framework/common/CacheBase.h"

namespace LumBasic::Common {

class CacheAsset : public CacheBase {
public:
    CacheAsset(std::string key, std::string path, platform::AssetGroup& assets);
    CacheAsset(std::string key, std::string path, CacheType type, platform::AssetGroup& assets);

    const std::string& Path() const { return path_; }
    platform::Asset* Asset() const { return _ass.get(); }

    void OnLoad() override;
    void OnUnload() override;

protected:
    std::string path_;
    platform::Ref<platform::Asset> _ass;  // the group's handle
    platform::AssetGroup* assets;
    bool loaded_ = false;  // a handle was taken from the group (it may carry nothing)
};

}  // namespace LumBasic::Common
