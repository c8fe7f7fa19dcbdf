/*
 * Send and Error are the entry points: each passes its argument through a virtual Convert step and
 * gives the result to the matching stored handler. The subclasses below override only ConvertData,
 * so dispatch and the checks for an empty handler are written once, in the template.
 */
#pragma once
// Download callbacks that convert the body before handing it on: raw bytes, text or a
// JSON document.
#include <functional>
#include <utility>

#include <nlohmann/json.hpp>

#include "framework/common/IWebCallBack.h"

namespace LumBasic::Common {

namespace detail {
// Copies the bytes one for one without checking the encoding, so zero bytes inside the body
// survive.
std::string ByteArr2Str(const std::vector<uint8_t>& bytes);
nlohmann::json ByteArr2Json(const std::vector<uint8_t>& bytes);
}  // namespace detail

template <typename T>
class WedCallBackNS : public IWebCallBack {
public:
    using DataBack = std::function<void(const std::string& url, const T& data)>;
    using ErrorBack = std::function<void(const std::string& url, const std::string& error)>;

    WedCallBackNS(DataBack databack, ErrorBack errorback)
        : onDataBack(std::move(databack)), onError(std::move(errorback)) {}

    void Error(const std::string& url, const std::string& e) override {
        CallError(url, ConvertError(e));
    }
    void Send(const std::string& url, const std::vector<uint8_t>& d) override {
        CallData(url, ConvertData(d));
    }
    // Ignores the body and yields an empty T; a subclass overrides it to deliver the content.
    virtual T ConvertData(const std::vector<uint8_t>&) { return T{}; }
    virtual std::string ConvertError(const std::string& e) { return e; }

    void CallError(const std::string& url, const std::string& e) {
        if (onError) onError(url, e);
    }
    // An empty handler skips only this call: Send has already done the conversion by then.
    void CallData(const std::string& url, const T& d) {
        if (onDataBack) onDataBack(url, d);
    }

    DataBack onDataBack;
    ErrorBack onError;

protected:
    static std::string ByteArr2Str(const std::vector<uint8_t>& bytes) {
        return detail::ByteArr2Str(bytes);
    }
    static nlohmann::json ByteArr2Json(const std::vector<uint8_t>& bytes) {
        return detail::ByteArr2Json(bytes);
    }
};

class WedCallBackBYS : public WedCallBackNS<std::vector<uint8_t>> {
public:
    using WedCallBackNS::WedCallBackNS;
    std::vector<uint8_t> ConvertData(const std::vector<uint8_t>& d) override { return d; }
};

class WedCallBackSS : public WedCallBackNS<std::string> {
public:
    using WedCallBackNS::WedCallBackNS;
    std::string ConvertData(const std::vector<uint8_t>& d) override { return ByteArr2Str(d); }
};

class WedCallBackJS : public WedCallBackNS<nlohmann::json> {
public:
    using WedCallBackNS::WedCallBackNS;
    // A body that does not parse still arrives through onDataBack, as a null document; onError is
    // not called for it.
    nlohmann::json ConvertData(const std::vector<uint8_t>& d) override { return ByteArr2Json(d); }
};

}  // namespace LumBasic::Common
