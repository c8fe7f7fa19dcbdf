#pragma once
// Field readers for configuration records. Each assigns its output only when the document
// has the key and leaves it untouched otherwise; a value of another JSON type than the
// reader expects throws ConfigConvertError.
#include <concepts>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/common/IToConfig.h"

namespace LumBasic::Common {

class ConfigConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <typename T>
concept ConfigRecord = std::derived_from<T, IToConfig> && std::default_initializable<T>;

class ConfigTool {
public:
    using json = nlohmann::json;

    static void Safe2Value(const json& data, const std::string& key, int& value);
    static void Safe2Value(const json& data, const std::string& key, bool& value);
    static void Safe2Value(const json& data, const std::string& key, std::string& value);
    static void Safe2Value(const json& data, const std::string& key, double& value);
    static void Safe2Value(const json& data, const std::string& key, std::vector<int>& value);

    template <ConfigRecord T>
    static void Safe2Value(const json& data, const std::string& key, T& value) {
        if (!Has(data, key)) return;
        T record;
        record.ToConfig(data[key]);
        value = std::move(record);
    }
    // Lists (and arrays, which are the same container here) of records.
    template <ConfigRecord T>
    static void Safe2Value(const json& data, const std::string& key, std::vector<T>& value) {
        if (Has(data, key)) value = Records<T>(data[key], key);
    }
    // With no key the document itself is the array, and the output is always assigned.
    template <ConfigRecord T>
    static void Safe2Value(const json& data, std::nullptr_t, std::vector<T>& value) {
        value = Records<T>(data, "(document)");
    }

    static bool Has(const json& data, const std::string& key) {
        return data.is_object() && data.contains(key);
    }
    static const json::array_t& Array(const json& v, const std::string& key);
    static int Int(const json& v, const std::string& key);

private:
    template <ConfigRecord T>
    static std::vector<T> Records(const json& v, const std::string& key) {
        const json::array_t& items = Array(v, key);
        std::vector<T> out(items.size());
        for (size_t i = 0; i < items.size(); ++i)
            out[i].ToConfig(items[i]);
        return out;
    }
};

}  // namespace LumBasic::Common
