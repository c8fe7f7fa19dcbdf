#include "datanet/ICMgr.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "datanet/ICConfigBase.h"
#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"
#include "platform/assets/AssetGroup.h"
#include "platform/assets/Content.h"
#include "platform/core/ComponentRegistry.h"

namespace InformationCollection {

PLATFORM_COMPONENT(ICMgr);

template <typename T>
std::unique_ptr<T> ICMgr::CreateInstance(const std::string& fullName) {
    return std::unique_ptr<T>(dynamic_cast<T*>(ICMgrBase::Create(fullName).release()));
}

std::vector<ICConfigBase*> ICMgr::LoadConfigs() {
    // Every root's Resources folder, the first root winning for a name, in name order.
    std::map<std::string, std::filesystem::path> files;
    for (const auto& root : platform::Content::Roots()) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(root / "Resources", ec)) {
            const auto& file = entry.path();
            const std::string name = file.filename().string();
            if (!entry.is_regular_file() || !name.ends_with(".json")) continue;
            std::string stem =
                name.substr(0, name.size() - (name.ends_with(".asset.json") ? 11 : 5));
            files.emplace(stem, file);
        }
    }
    std::vector<ICConfigBase*> configs;
    for (const auto& [stem, file] : files) {
        auto doc = platform::Content::ReadJson(file);
        if (!doc || !doc->is_object()) continue;
        // Any other value of "record" (another type, or no text at all) is another record.
        auto record = doc->find("record");
        if (record == doc->end() || !record->is_string() || *record != "ICConfigBase") continue;
        if (auto* config = platform::Resources::Load<ICConfigBase>(stem)) configs.push_back(config);
    }
    return configs;
}

void ICMgr::Init() {
    ICBases.emplace();
    for (ICConfigBase* config : LoadConfigs()) {
        if (!config->isEnabled) continue;
        auto backend = CreateInstance<ICMgrBase>(config->IcMgrPath);
        // A record naming no backend is a configuration fault: it is reported and skipped,
        // and the other backends still get their events.
        if (!backend) {
            XDebug::LogErrorFormat(
                LogHelper::SYS, "analytics configuration {0} names no backend \"{1}\"",
                config->name().empty() ? config->path() : config->name(), config->IcMgrPath);
            continue;
        }
        ICBases->push_back(std::move(backend));
        ICBases->back()->Init(*config);
    }
}

bool ICMgr::Ready(const char* operation) const {
    // An event raised before Init is dropped with an error rather than taking the game down.
    if (ICBases) return true;
    XDebug::LogErrorFormat(LogHelper::SYS, "ICMgr.{0} before Init: dropped", operation);
    return false;
}

void ICMgr::SendEvent(const std::string& key) {
    if (!Ready("SendEvent")) return;
    for (auto& backend : *ICBases)
        backend->SendEvent(key);
}

void ICMgr::SendEvent(const std::string& key, const std::string& value) {
    if (!Ready("SendEvent")) return;
    for (auto& backend : *ICBases)
        backend->SendEvent(key, value);
}

void ICMgr::BuyEvent(const std::string& commodityName, float price, CurrencyEnum currencyEnum) {
    if (!Ready("BuyEvent")) return;
    for (auto& backend : *ICBases)
        backend->BuyEvent(commodityName, price, currencyEnum);
}

void ICMgr::Close() {
    if (!Ready("Close")) return;
    for (auto& backend : *ICBases)
        backend->Close();
}

void ICMgr::OnApplicationPause(bool pause) {
    if (!ICBases) return;
    for (auto& backend : *ICBases)
        backend->OnApplicationPause(pause);
}

}  // namespace InformationCollection
