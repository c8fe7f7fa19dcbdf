/*
 * Reads the Mintegral unit list from a text resource into a MintegralConfig. A missing resource or
 * text that is no JSON object ends the load early; otherwise the app keys and the list of each
 * advert kind are copied, with a small reader for the fields an entry type adds to ADStruct.
 */
#include "framework/ad/mintegral/MintegralConfig.h"

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"
#include "framework/ad/ADUnitList.h"
#include "platform/assets/Asset.h"
#include "platform/assets/AssetGroup.h"

namespace LumBasic::AD {

std::optional<MintegralConfig> MintegralConfig::Load(const std::string& resource) {
    auto* text = platform::Resources::Load<platform::TextAsset>(resource);
    if (!text) {
        XDebug::LogError("Mintegral unit list missing: " + resource, LogHelper::SYS);
        return std::nullopt;
    }
    // With exceptions off, malformed JSON becomes a discarded value and takes the same logged exit
    // as valid JSON of another kind, such as an array.
    auto doc = nlohmann::json::parse(text->text, nullptr, false);
    if (!doc.is_object()) {
        XDebug::LogError("Mintegral unit list is not a JSON object: " + resource, LogHelper::SYS);
        return std::nullopt;
    }
    // Plain ADStruct entries add no fields of their own, so their reader does nothing.
    auto none = [](const nlohmann::json&, auto&) {};
    MintegralConfig c;
    c.AppKey = JsonText(doc, "AppKey");
    c.AppID = JsonText(doc, "AppID");
    c.RewardedVideoInfo = ReadList<RewardedVideo>(
        doc, "RewardedVideoInfo",
        [](const nlohmann::json& j, RewardedVideo& e) { e.awardId = JsonText(j, "awardId"); });
    c.InterstitialVideoInfo = ReadList<ADStruct>(doc, "InterstitialVideoInfo", none);
    c.InterstitialInfo = ReadList<ADStruct>(doc, "InterstitialInfo", none);
    c.AppWallInfo = ReadList<ADStruct>(doc, "AppWallInfo", none);
    c.NativeInfo = ReadList<Native>(doc, "NativeInfo", [](const nlohmann::json& j, Native& e) {
        e.fbId = JsonText(j, "fbId");
    });
    return c;
}

}  // namespace LumBasic::AD
