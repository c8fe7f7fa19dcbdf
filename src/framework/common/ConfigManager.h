#pragma once
// Configuration tables of a game module: named JSON documents loaded on first use from the
// module's asset group, turned into typed records and cached by name.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "framework/common/ConfigTool.h"
#include "framework/common/TypeName.h"
#include "platform/assets/AssetGroup.h"

namespace LumBasic::Common {

class ConfigManager {
public:
    ConfigManager(std::string path, platform::AssetGroup& assets)
        : _path(std::move(path)), _assets(&assets) {}

    // The record named after the type ("ShopTable" reads ShopTable.json).
    template <ConfigRecord T>
    std::shared_ptr<T> Get() {
        return Get<T>(SimpleTypeName<T>());
    }
    // The cached record, loading it on first use; null when the document is missing. A name
    // cached with another record type is the caller's error and throws std::bad_cast.
    template <ConfigRecord T>
    std::shared_ptr<T> Get(const std::string& name) {
        if (!pool.contains(name)) DownConfig<T>(name);
        auto it = pool.find(name);
        if (it == pool.end()) return nullptr;
        auto record = std::dynamic_pointer_cast<T>(it->second);
        if (!record) throw std::bad_cast();
        return record;
    }

    template <ConfigRecord T>
    void DownConfig(const std::string& name) {
        std::optional<nlohmann::json> doc;
        if (!Read(name, doc)) return;
        auto record = std::make_shared<T>();
        if (doc && !Fill(name, [&] { record->ToConfig(*doc); })) record = std::make_shared<T>();
        pool[name] = std::move(record);
    }

    void Clear() { pool.clear(); }

private:
    // False when the document does not exist; `doc` stays empty when it does not parse.
    bool Read(const std::string& name, std::optional<nlohmann::json>& doc);
    // Runs the record's ToConfig; false (logged) when a value has the wrong type.
    bool Fill(const std::string& name, const std::function<void()>& toConfig);

    std::string _path;
    platform::AssetGroup* _assets;
    std::unordered_map<std::string, std::shared_ptr<IToConfig>> pool;
};

}  // namespace LumBasic::Common
