#pragma once
// The analytics fan-out: every event goes, in order, to each backend that an enabled
// configuration record names.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "datanet/ICMgrBase.h"
#include "platform/core/Component.h"

namespace InformationCollection {

class ICConfigBase;

class ICMgr : public platform::Component {
public:
    void Init();
    void SendEvent(const std::string& key);
    void SendEvent(const std::string& key, const std::string& value);
    void BuyEvent(const std::string& commodityName, float price, CurrencyEnum currencyEnum);
    void Close();
    void OnApplicationPause(bool pause) override;

    // The configuration records at the root of the engine's named resources, by file name.
    static std::vector<ICConfigBase*> LoadConfigs();

    // Created backends in creation order; none until Init.
    std::optional<std::vector<std::unique_ptr<ICMgrBase>>> ICBases;

private:
    template <typename T>
    static std::unique_ptr<T> CreateInstance(const std::string& fullName);
    // False (logged) when used before Init.
    bool Ready(const char* operation) const;
};

}  // namespace InformationCollection
