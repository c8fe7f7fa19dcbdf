/*
 * Reads typed values out of parsed JSON without silent conversion: a string where a number is due,
 * or a number too large for int, throws. The Safe2Value overloads ask Has, check the JSON type and
 * only then assign, so a throw leaves the caller's value as it was. Int and Array hold the checks
 * that the list readers share.
 */
#include "framework/common/ConfigTool.h"

#include <limits>

namespace LumBasic::Common {
namespace {
// The string "7" under id gives: config value "id" is string, expected an integer.
[[noreturn]] void Mismatch(const std::string& key, const char* expected, const nlohmann::json& v) {
    throw ConfigConvertError("config value \"" + key + "\" is " + v.type_name() + ", expected " +
                             expected);
}
}  // namespace

const nlohmann::json::array_t& ConfigTool::Array(const json& v, const std::string& key) {
    if (!v.is_array()) Mismatch(key, "an array", v);
    return v.get_ref<const json::array_t&>();
}

int ConfigTool::Int(const json& v, const std::string& key) {
    if (!v.is_number_integer()) Mismatch(key, "an integer", v);
    // Unsigned values are tested on their own: read as int64, 18446744073709551615 would wrap to
    // -1 and pass the range check below.
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            Mismatch(key, "a 32-bit integer", v);
        return static_cast<int>(u);
    }
    auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
        Mismatch(key, "a 32-bit integer", v);
    return static_cast<int>(i);
}

void ConfigTool::Safe2Value(const json& data, const std::string& key, int& value) {
    // Has goes first because operator[] on a const json must not be given a missing key.
    if (Has(data, key)) value = Int(data[key], key);
}

void ConfigTool::Safe2Value(const json& data, const std::string& key, bool& value) {
    if (!Has(data, key)) return;
    const json& v = data[key];
    if (!v.is_boolean()) Mismatch(key, "a boolean", v);
    value = v.get<bool>();
}

void ConfigTool::Safe2Value(const json& data, const std::string& key, std::string& value) {
    if (!Has(data, key)) return;
    const json& v = data[key];
    if (!v.is_string()) Mismatch(key, "a string", v);
    value = v.get<std::string>();
}

// Whole numbers are accepted as doubles: writers drop the ".0" of 1.0.
void ConfigTool::Safe2Value(const json& data, const std::string& key, double& value) {
    if (!Has(data, key)) return;
    const json& v = data[key];
    if (!v.is_number()) Mismatch(key, "a number", v);
    value = v.get<double>();
}

void ConfigTool::Safe2Value(const json& data, const std::string& key, std::vector<int>& value) {
    if (!Has(data, key)) return;
    const json::array_t& items = Array(data[key], key);
    // Filled aside, so a bad third item does not leave value holding the first two.
    std::vector<int> out;
    out.reserve(items.size());
    for (auto& item : items)
        out.push_back(Int(item, key));
    value = std::move(out);
}

}  // namespace LumBasic::Common
