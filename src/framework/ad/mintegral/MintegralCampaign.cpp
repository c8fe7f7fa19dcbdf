/*
 * Parses the SDK's campaign text and copies the first entry's fields into a MintegralCampaign,
 * giving nothing back when the text has the wrong shape.
 */
#include "framework/ad/mintegral/MintegralCampaign.h"

#include <nlohmann/json.hpp>

#include "framework/ad/ADUnitList.h"

namespace LumBasic::AD {

std::optional<MintegralCampaign> MintegralCampaign::First(const std::string& text) {
    // The false argument turns parse exceptions off, so malformed text gives a discarded value,
    // which then fails the object test.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    auto it = doc.find("objects");
    // The tests run left to right, so element 0 is read only once the array is known to have one.
    if (it == doc.end() || !it->is_array() || it->empty() || !(*it)[0].is_object())
        return std::nullopt;
    const auto& c = (*it)[0];
    MintegralCampaign m;
    m.adId = JsonText(c, "adId");
    m.packageName = JsonText(c, "packageName");
    m.appName = JsonText(c, "appName");
    m.appDesc = JsonText(c, "appDesc");
    m.appSize = JsonText(c, "appSize");
    m.iconUrl = JsonText(c, "iconUrl");
    m.imageUrl = JsonText(c, "imageUrl");
    m.adCall = JsonText(c, "adCall");
    m.type = JsonText(c, "type");
    m.timestamp = JsonText(c, "timestamp");
    m.dataTemplate = JsonText(c, "dataTemplate");
    m.index = JsonText(c, "index");
    return m;
}

}  // namespace LumBasic::AD
