/*
 * Writes the text and number entries of a DataCenter to a JSON file in key order. WriteDataDump
 * handles masked keys and C strings itself and leaves the rest to Put; a value of a type not
 * listed there is left out.
 */
#include "shell/DataDump.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"
#include "platform/core/AtomicFile.h"
#include "shell/DataCenter.h"

namespace shell {

namespace {

// any_cast matches the exact stored type without converting, so the types are tried in turn: an
// int32_t fails as std::string, then matches at the second step.
template <typename T, typename... Rest>
bool Put(nlohmann::ordered_json& out, const std::string& key, const std::any& v) {
    if (const T* p = std::any_cast<T>(&v)) {
        out[key] = *p;
        return true;
    }
    if constexpr (sizeof...(Rest) > 0) {
        return Put<Rest...>(out, key, v);
    } else {
        return false;
    }
}

}  // namespace

bool WriteDataDump(const Korvo::Core::DataCenter& data, const std::string& file) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    std::vector<std::string> keys;
    for (const auto& [key, value] : data.entries())
        keys.push_back(key);
    // The store is unordered while ordered_json keeps insertion order, so sorting here fixes the
    // order in the file.
    std::sort(keys.begin(), keys.end());
    for (const auto& key : keys) {
        const std::any& v = data.entries().at(key);
        // A password is never written out in the clear, even to a debugging dump.
        if (key.find("Password") != std::string::npos) {
            out[key] = "(hidden)";
            continue;
        }
        if (const char* const* text = std::any_cast<const char*>(&v)) {
            out[key] = *text ? *text : "";
            continue;
        }
        Put<std::string, int32_t, uint32_t, int64_t, uint64_t, int16_t, uint16_t, uint8_t, float,
            double>(out, key, v);
    }
    std::string error;
    // The replace handler substitutes invalid UTF-8, which would otherwise make dump throw.
    if (!platform::WriteFileAtomically(
            file, out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n",
            error)) {
        XDebug::LogError("data dump: " + error, LogHelper::SYS);
        return false;
    }
    return true;
}

}  // namespace shell
