#include "framework/ad/ADCenterConfig.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace LumBasic::AD {
namespace {

using nlohmann::json;

// A whole number of int range.
bool AsInt(const json& v, int& out) {
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())) return false;
    } else if (v.is_number_integer()) {
        auto x = v.get<int64_t>();
        if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
            return false;
    } else {
        return false;
    }
    out = v.get<int>();
    return true;
}

// A member that must be a whole number when present.
bool ReadInt(const json& obj, const char* key, int& out, std::string& error) {
    auto it = obj.find(key);
    if (it == obj.end() || AsInt(*it, out)) return true;
    error = std::string("\"") + key + "\" must be a whole number";
    return false;
}

// The array under `key` (an empty one when absent); null with `error` when of another type.
const json* ReadArray(const json& obj, const char* key, std::string& error) {
    static const json empty = json::array();
    auto it = obj.find(key);
    if (it == obj.end()) return &empty;
    if (!it->is_array()) {
        error = std::string("\"") + key + "\" must be an array";
        return nullptr;
    }
    return &*it;
}

bool ReadAd(const json& j, ADCenterConfig::ADStruct& ad, std::string& error) {
    if (!j.is_object()) {
        error = "an entry of \"ADInfo\" is not an object";
        return false;
    }
    if (!ReadInt(j, "Id", ad.Id, error) || !ReadInt(j, "ADMgrType", ad.ADMgrType, error))
        return false;
    if (auto it = j.find("ADId"); it != j.end() && !it->is_null()) {
        if (!it->is_string()) {
            error = "\"ADId\" must be a string";
            return false;
        }
        ad.ADId = it->get<std::string>();
    }
    return true;
}

bool ReadRule(const json& j, ADCenterConfig::RuleStruct& rule, std::string& error) {
    if (!j.is_object()) {
        error = "an entry of \"RuleInfo\" is not an object";
        return false;
    }
    if (!ReadInt(j, "Id", rule.Id, error)) return false;
    const json* ads = ReadArray(j, "Ads", error);
    if (!ads) return false;
    for (auto& id : *ads) {
        int v = 0;
        if (!AsInt(id, v)) {
            error = "\"Ads\" must hold whole numbers";
            return false;
        }
        rule.Ads.push_back(v);
    }
    if (auto it = j.find("PlayDur"); it != j.end()) {
        double v = it->is_number() ? it->get<double>() : NAN;
        if (!std::isfinite(v) || std::fabs(v) > 1e9) {
            error = "\"PlayDur\" must be a number of seconds";
            return false;
        }
        rule.PlayDur = static_cast<float>(v);
    }
    return true;
}

}  // namespace

std::shared_ptr<ADCenterConfig> ADCenterConfig::Parse(const std::string& text, std::string& error) {
    if (text.size() > kMaxText) {
        error = "the configuration is larger than " + std::to_string(kMaxText) + " bytes";
        return nullptr;
    }
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "the configuration is not JSON";
        return nullptr;
    }
    if (!doc.is_object()) {
        error = "the configuration is not a JSON object";
        return nullptr;
    }
    auto cfg = std::make_shared<ADCenterConfig>();
    const json* ads = ReadArray(doc, "ADInfo", error);
    const json* rules = ads ? ReadArray(doc, "RuleInfo", error) : nullptr;
    if (!rules) return nullptr;
    for (auto& j : *ads) {
        ADStruct ad;
        if (!ReadAd(j, ad, error)) return nullptr;
        cfg->ADInfo->push_back(std::move(ad));
    }
    for (auto& j : *rules) {
        RuleStruct rule;
        if (!ReadRule(j, rule, error)) return nullptr;
        cfg->RuleInfo->push_back(std::move(rule));
    }
    return cfg;
}

void ADCenterConfig::SetValue(const ADCenterConfig& d) {
    ADInfo = d.ADInfo;
    RuleInfo = d.RuleInfo;
}

}  // namespace LumBasic::AD
