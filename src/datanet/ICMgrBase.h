#pragma once
// An analytics backend. Backends register their full type name with IC_BACKEND so that a
// configuration record can name them.
#include <functional>
#include <memory>
#include <string>

namespace InformationCollection {

class ICConfigBase;

enum class CurrencyEnum : int { USD = 0, CNY = 1, EUR = 2 };

class ICMgrBase {
public:
    virtual ~ICMgrBase() = default;
    virtual void Init(ICConfigBase& iCConfigBase) = 0;
    virtual void SendEvent(const std::string& key) = 0;
    virtual void SendEvent(const std::string& key, const std::string& value) = 0;
    virtual void BuyEvent(const std::string& /*commodityName*/, float /*price*/,
                          CurrencyEnum /*currencyEnum*/) {}
    virtual void OnUpdate() {}
    virtual void Close() {}
    virtual void OnApplicationPause(bool /*pauseStatus*/) {}

    using Factory = std::function<std::unique_ptr<ICMgrBase>()>;
    static bool Register(const std::string& fullName, Factory factory);
    // nullptr when no backend has that name.
    static std::unique_ptr<ICMgrBase> Create(const std::string& fullName);
};

}  // namespace InformationCollection

#define IC_BACKEND(Type, FullName)                                                  \
    [[maybe_unused]] static const bool ic_backend_##Type =                          \
        ::InformationCollection::ICMgrBase::Register(FullName, [] {                 \
            return std::unique_ptr<::InformationCollection::ICMgrBase>(new Type()); \
        })
