#pragma once
// A cache entry loaded in the background; the center polls IsDone every update.
#include <memory>

#include "framework/common/CacheAsset.h"

namespace LumBasic::Common {

class CacheAssetAsync : public CacheAsset {
public:
    CacheAssetAsync(std::string key, std::string path, platform::AssetGroup& assets);
    CacheAssetAsync(std::string key, std::string path, CacheType type,
                    platform::AssetGroup& assets);

    void OnLoad() override;
    bool IsDone() override;
    void OnUnload() override;

    int state = 1;  // 1 loading, 2 finished

private:
    std::shared_ptr<platform::AssetRequest> request_;
};

}  // namespace LumBasic::Common
