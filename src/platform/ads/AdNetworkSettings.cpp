/*
 * Reads the text that tunes the simulated networks and writes it into their settings. Parse cuts
 * the text at semicolons, picks the networks a part is meant for, cuts the rest at commas, and
 * passes each key and value to SetKey, which checks the range and stores the number. The work is
 * done on a copy that replaces the caller's map at the end, so an error anywhere leaves that map
 * unchanged. The pieces are views into the caller's text and are not kept after the call.
 */
#include "platform/ads/AdNetworkSettings.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

namespace platform {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Gives one piece more than there are separators, trimmed, with empty ones kept: "a;;b" gives "a",
// "", "b", and empty text gives one empty piece. Parse skips the empty ones, so stray or trailing
// separators do no harm.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    // Running to i == s.size() treats the end of the text as a last separator; without that step
    // the final piece would be lost.
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == sep) {
            out.push_back(Trim(s.substr(start, i - start)));
            start = i + 1;
        }
    }
    return out;
}

bool ReadNumber(std::string_view text, double& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The number has to fill the whole text, so "0.5x" fails. from_chars also accepts "inf" and
    // "nan", which isfinite turns away; the range checks in SetKey rely on that, since NaN would
    // pass both of their comparisons.
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

bool SetKey(AdNetworkSettings& s, std::string_view key, std::string_view value,
            std::string& error) {
    double v = 0;
    // Runs before the key is looked at, so an unknown key with a bad value is reported as a bad
    // number.
    if (!ReadNumber(value, v)) {
        // Built by append: GCC 12's optimizer warns falsely (-Wrestrict) on "..." + string.
        error =
            std::string("\"").append(value).append("\" is not a number (key ").append(key) + ")";
        return false;
    }
    auto share = [&](double& field) {
        if (v < 0 || v > 1) {
            error = std::string(key) + " must lie between 0 and 1";
            return false;
        }
        field = v;
        return true;
    };
    auto seconds = [&](double& field) {
        if (v < 0 || v > 3600) {
            error = std::string(key) + " must lie between 0 and 3600 seconds";
            return false;
        }
        field = v;
        return true;
    };
    if (key == "fill") return share(s.fill);
    if (key == "loaderror") return share(s.loadError);
    if (key == "showerror") return share(s.showError);
    if (key == "earlyclose") return share(s.earlyClose);
    if (key == "latency") return seconds(s.latency);
    if (key == "length") return seconds(s.length);
    if (key == "seed") {
        // 4294967295 is the largest uint32_t. With the range and the whole-number test passed, the
        // cast below is exact.
        if (v < 0 || v > 4294967295.0 || v != std::floor(v)) {
            error = "seed must be a whole number";
            return false;
        }
        s.seed = static_cast<uint32_t>(v);
        return true;
    }
    error = "unknown key \"" + std::string(key) +
            "\" (fill, latency, loaderror, showerror, earlyclose, length, seed)";
    return false;
}

}  // namespace

bool AdSettings::Parse(const std::string& text, std::map<std::string, AdNetworkSettings>& networks,
                       std::string& error) {
    // Parts apply from left to right on top of the present values. "fill=0.5;admob:fill=0.9"
    // leaves admob at 0.9 and the others at 0.5, while the reverse order puts them all at 0.5.
    auto result = networks;
    for (auto part : Split(text, ';')) {
        if (part.empty()) continue;
        std::vector<AdNetworkSettings*> targets;
        std::string_view body = part;
        if (auto colon = part.find(':'); colon != std::string_view::npos) {
            std::string name(Trim(part.substr(0, colon)));
            // Uses find, because operator[] would add a misspelt name as a new network.
            auto it = result.find(name);
            if (it == result.end()) {
                error = "unknown advertising network \"" + name + "\"";
                return false;
            }
            // Pointers into a std::map stay valid here, as nothing is inserted or erased while
            // they are in use.
            targets.push_back(&it->second);
            body = part.substr(colon + 1);
        } else {
            for (auto& [name, s] : result)
                targets.push_back(&s);
        }
        for (auto pair : Split(body, ',')) {
            if (pair.empty()) continue;
            // Cuts at the first '='. A second one ends up in the value, which then fails as a
            // number.
            auto eq = pair.find('=');
            if (eq == std::string_view::npos) {
                error = std::string("\"").append(pair).append("\" is not key=value");
                return false;
            }
            for (auto* s : targets)
                if (!SetKey(*s, Trim(pair.substr(0, eq)), Trim(pair.substr(eq + 1)), error))
                    return false;
        }
    }
    networks = std::move(result);
    return true;
}

}  // namespace platform
