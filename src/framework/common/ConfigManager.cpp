#include "framework/common/ConfigManager.h"

#include <fmt/format.h>

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"

namespace LumBasic::Common {

bool ConfigManager::Read(const std::string& name, std::optional<nlohmann::json>& doc) {
    std::string path = fmt::format("{0}/{1}.json", _path, name);
    auto* asset = _assets->Load<platform::TextAsset>(path);
    if (!asset) {
        XDebug::LogError("Config path no exists:" + path, LogHelper::TVQ);
        return false;
    }
    auto parsed = nlohmann::json::parse(asset->text, nullptr, false);
    // A document that does not parse still gets its record, left at its defaults, so that
    // the broken file is reported once rather than at every Get.
    if (parsed.is_discarded())
        XDebug::LogError(name + "convert fail!", LogHelper::TVQ);
    else
        doc = std::move(parsed);
    return true;
}

bool ConfigManager::Fill(const std::string& name, const std::function<void()>& toConfig) {
    try {
        toConfig();
        return true;
    } catch (const std::exception& e) {
        // A value of the wrong type is treated like a document that does not parse: the
        // record keeps its defaults rather than half a table.
        XDebug::LogError(name + "convert fail!" + " (" + e.what() + ")", LogHelper::TVQ);
        return false;
    }
}

}  // namespace LumBasic::Common
