#pragma once
// The developer's analytics backend: each event appended as one JSON line to
// events.jsonl in the data folder, to be watched while playing.
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "datanet/ICMgrBase.h"

namespace InformationCollection {

class ICMgr_File : public ICMgrBase {
public:
    void Init(ICConfigBase& iCConfigBase) override;
    void SendEvent(const std::string& key) override;
    void SendEvent(const std::string& key, const std::string& value) override;
    void BuyEvent(const std::string& commodityName, float price,
                  CurrencyEnum currencyEnum) override;
    void Close() override;
    void OnApplicationPause(bool pauseStatus) override;

    const std::filesystem::path& file() const { return file_; }

private:
    void Write(nlohmann::ordered_json line);

    std::filesystem::path file_;
    std::ofstream out_;
};

}  // namespace InformationCollection
