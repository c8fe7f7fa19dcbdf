#pragma once
// One campaign of the campaign list that the SDK's native-loaded event delivers
// ({"objects": [campaign, ...]}, every member a string).
#include <optional>
#include <string>

namespace LumBasic::AD {

struct MintegralCampaign {
    std::string adId, packageName, appName, appDesc, appSize, iconUrl, imageUrl, adCall, type,
        timestamp, dataTemplate, index;

    // The first campaign of the list; none when the text is not a list or the list is empty.
    static std::optional<MintegralCampaign> First(const std::string& campaignList);
};

}  // namespace LumBasic::AD
