/*
 * Turns the JSON text of an ad-rule configuration into lists of adverts and rules, all or nothing:
 * the first entry that cannot be read ends the parse with a null result and a reason. Parse checks
 * size, syntax and root type, then hands the entries to ReadAd and ReadRule, which convert values
 * through AsInt and AsNumber. One Coercions object passes through all of them and gathers the
 * notes on converted fields. Keys that are not looked up are ignored.
 */
#include "framework/ad/ADCenterConfig.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

namespace LumBasic::AD {
namespace {

using nlohmann::json;

// The coercions a configuration needed, one note per field name.
class Coercions {
public:
    explicit Coercions(std::vector<std::string>* notes) : notes_(notes) {}
    void Note(const std::string& field, const json& value, const std::string& as) {
        // The field name is the key, so ten adverts with a text Id give one note, showing the
        // first value. "ADInfo.Id" and "RuleInfo.Id" count as different fields.
        if (!notes_ || !seen_.insert(field).second) return;
        notes_->push_back("\"" + field + "\": " + value.dump() + " read as " + as);
    }

private:
    std::vector<std::string>* notes_;
    std::set<std::string> seen_;
};

// The number a text holds, all of it (surrounding blanks aside); none for anything else.
std::optional<double> NumberIn(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    // For a blank text both searches find nothing, so testing one is enough.
    if (first == std::string::npos) return std::nullopt;
    const std::string trimmed = text.substr(first, last - first + 1);
    char* end = nullptr;
    // strtod sets errno on a range error but does not reset it, so an old error would refuse a
    // good number.
    errno = 0;
    const double v = std::strtod(trimmed.c_str(), &end);
    // The end check refuses a text like "12abc", where strtod stops after 12; the finite check
    // refuses "inf" and "nan", which strtod accepts.
    if (errno != 0 || end != trimmed.c_str() + trimmed.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// A number, or a text holding one (noted); none for anything else.
std::optional<double> AsNumber(const json& v, const std::string& field, Coercions& notes) {
    if (v.is_number()) return v.get<double>();
    if (!v.is_string()) return std::nullopt;
    auto number = NumberIn(v.get<std::string>());
    if (number) notes.Note(field, v, "a number");
    return number;
}

// A whole number of int range: an integer, a whole-valued float or a text holding one
// (both noted).
bool AsInt(const json& v, int& out, const std::string& field, Coercions& notes) {
    if (v.is_number_integer()) {
        // The unsigned case is compared as uint64_t, since a value above the int64_t range could
        // turn negative and pass. So 2147483647 is taken and 2147483648 refused.
        if (v.is_number_unsigned() ? v.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())
                                   : v.get<int64_t>() < std::numeric_limits<int>::min() ||
                                         v.get<int64_t>() > std::numeric_limits<int>::max())
            return false;
        out = v.get<int>();
        return true;
    }
    const auto number = AsNumber(v, field, notes);
    // The range is checked before the cast, because casting a double that int cannot hold is
    // undefined. The text "12.0" gives 12; "12.5" is refused.
    if (!number || std::trunc(*number) != *number || *number < std::numeric_limits<int>::min() ||
        *number > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(*number);
    // AsNumber notes only texts, so a float such as 3.0 is noted here.
    if (v.is_number()) notes.Note(field, v, std::to_string(out));
    return true;
}

// A member that must be a whole number when present.
bool ReadInt(const json& obj, const char* key, int& out, const std::string& where, Coercions& notes,
             std::string& error) {
    auto it = obj.find(key);
    // An absent key leaves the default in out, but a key present with null is an error.
    if (it == obj.end() || AsInt(*it, out, where + key, notes)) return true;
    error = std::string("\"") + key + "\" must be a whole number";
    return false;
}

// The array under `key` (an empty one when absent); null with `error` when of another type.
const json* ReadArray(const json& obj, const char* key, std::string& error) {
    // Static, so that the pointer returned for an absent key stays valid after the call. Other
    // results point into the parsed document and live only as long as it does.
    static const json empty = json::array();
    auto it = obj.find(key);
    if (it == obj.end()) return &empty;
    if (!it->is_array()) {
        error = std::string("\"") + key + "\" must be an array";
        return nullptr;
    }
    return &*it;
}

bool ReadAd(const json& j, ADCenterConfig::ADStruct& ad, Coercions& notes, std::string& error) {
    if (!j.is_object()) {
        error = "an entry of \"ADInfo\" is not an object";
        return false;
    }
    if (!ReadInt(j, "Id", ad.Id, "ADInfo.", notes, error) ||
        !ReadInt(j, "ADMgrType", ad.ADMgrType, "ADInfo.", notes, error))
        return false;
    // Unlike the whole-number fields, a null ADId counts as absent.
    if (auto it = j.find("ADId"); it != j.end() && !it->is_null()) {
        if (it->is_string()) {
            ad.ADId = it->get<std::string>();
        } else if (it->is_number()) {
            // A unit id written as a number is the number's text.
            ad.ADId = it->dump();
            notes.Note("ADInfo.ADId", *it, "the text \"" + *ad.ADId + "\"");
        } else {
            error = "\"ADId\" must be a string";
            return false;
        }
    }
    return true;
}

bool ReadRule(const json& j, ADCenterConfig::RuleStruct& rule, Coercions& notes,
              std::string& error) {
    if (!j.is_object()) {
        error = "an entry of \"RuleInfo\" is not an object";
        return false;
    }
    if (!ReadInt(j, "Id", rule.Id, "RuleInfo.", notes, error)) return false;
    const json* ads = ReadArray(j, "Ads", error);
    if (!ads) return false;
    for (auto& id : *ads) {
        int v = 0;
        if (!AsInt(id, v, "RuleInfo.Ads", notes)) {
            error = "\"Ads\" must hold whole numbers";
            return false;
        }
        // Order and duplicates are kept, and ids are not checked against ADInfo here;
        // ADCenter::LoadCfg skips those it cannot find.
        rule.Ads.push_back(v);
    }
    if (auto it = j.find("PlayDur"); it != j.end()) {
        // NAN stands for a value that is no number, so the check below refuses both cases at once.
        // A text "30" gives 30 seconds, and negative values within the limit pass.
        const double v = AsNumber(*it, "RuleInfo.PlayDur", notes).value_or(NAN);
        if (!std::isfinite(v) || std::fabs(v) > 1e9) {
            error = "\"PlayDur\" must be a number of seconds";
            return false;
        }
        rule.PlayDur = static_cast<float>(v);
    }
    return true;
}

}  // namespace

std::shared_ptr<ADCenterConfig> ADCenterConfig::Parse(const std::string& text, std::string& error,
                                                      std::vector<std::string>* coerced) {
    Coercions notes(coerced);
    if (text.size() > kMaxText) {
        error = "the configuration is larger than " + std::to_string(kMaxText) + " bytes";
        return nullptr;
    }
    // With exceptions turned off, bad syntax comes back as a discarded value instead of a throw.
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
    // RuleInfo is read only if ADInfo was fine, so the error names the first problem and one null
    // test covers both.
    const json* rules = ads ? ReadArray(doc, "RuleInfo", error) : nullptr;
    if (!rules) return nullptr;
    for (auto& j : *ads) {
        ADStruct ad;
        if (!ReadAd(j, ad, notes, error)) return nullptr;
        cfg->ADInfo->push_back(std::move(ad));
    }
    for (auto& j : *rules) {
        RuleStruct rule;
        if (!ReadRule(j, rule, notes, error)) return nullptr;
        cfg->RuleInfo->push_back(std::move(rule));
    }
    return cfg;
}

// Copies the shared pointers, not the lists: afterwards both objects see a change made to either
// list.
void ADCenterConfig::SetValue(const ADCenterConfig& d) {
    ADInfo = d.ADInfo;
    RuleInfo = d.RuleInfo;
}

}  // namespace LumBasic::AD
