/*
 * Turns the AdMob unit list into typed lists, one per advert kind. Load fails on a missing
 * resource or a document that is not an object; smaller defects become an empty text, a false flag
 * or an absent list.
 */
#include "framework/ad/admob/ADMOBConfig.h"

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"
#include "framework/ad/ADUnitList.h"
#include "platform/assets/Asset.h"
#include "platform/assets/AssetGroup.h"

namespace LumBasic::AD {

std::optional<ADMOBConfig> ADMOBConfig::Load(const std::string& resource) {
    auto* text = platform::Resources::Load<platform::TextAsset>(resource);
    if (!text) {
        XDebug::LogError("AdMob unit list missing: " + resource, LogHelper::SYS);
        return std::nullopt;
    }
    // With exceptions turned off, malformed text gives a discarded value, which fails the object
    // test below.
    auto doc = nlohmann::json::parse(text->text, nullptr, false);
    if (!doc.is_object()) {
        XDebug::LogError("AdMob unit list is not a JSON object: " + resource, LogHelper::SYS);
        return std::nullopt;
    }
    // For kinds with no fields beyond adUnitId, which ReadList fills itself.
    auto none = [](const nlohmann::json&, auto&) {};
    ADMOBConfig c;
    c.AppID = JsonText(doc, "AppID");
    c.RewardedVideoInfo = ReadList<ADStruct>(doc, "RewardedVideoInfo", none);
    c.InterstitialInfo = ReadList<ADStruct>(doc, "InterstitialInfo", none);
    c.BannerInfo =
        ReadList<BannerStruct>(doc, "BannerInfo", [](const nlohmann::json& j, BannerStruct& e) {
            // Only a JSON true puts the banner at the top; the text "true" does not.
            auto it = j.find("isTop");
            e.isTop = it != j.end() && it->is_boolean() && it->get<bool>();
        });
    c.NativeInfo = ReadList<NativeStruct>(
        doc, "NativeInfo",
        [](const nlohmann::json& j, NativeStruct& e) { e.templateId = JsonText(j, "templateId"); });
    return c;
}

}  // namespace LumBasic::AD
