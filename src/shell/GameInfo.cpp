/*
 * Turns the endpoint settings file into the addresses the shell uses. LoadEndpoints checks the
 * whole file before it calls SetEndpoints, so a rejected file leaves the earlier endpoints in
 * force. SetEndpoints derives the statistics address and the ad-rule templates, and ADCfgUrl fills
 * the templates in on its first read after that. KRMain::Awake passes both results to the services
 * it builds, so the settings have to be loaded before it runs.
 */
#include "shell/GameInfo.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "framework/net/NetMgr.h"
#include "framework/net/SingleSession.h"

namespace Korvo::Main {
namespace {
// host[:port], no scheme, no path: the settings name machines, not addresses.
bool ValidHost(const std::string& h) {
    // 253 is the longest DNS name in text form; here the limit covers the port too.
    if (h.empty() || h.size() > 253) return false;
    // A slash is refused, which keeps out schemes and paths; colons and brackets admit ports and
    // IPv6 forms such as [::1]:80. The cast matters because isalnum is undefined for a negative
    // char.
    for (char c : h)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' ||
              c == '[' || c == ']'))
            return false;
    return true;
}

// Levenshtein distance kept in a single row: "adRuleHost" to "adRuleHosts" costs one insertion, so
// 1.
size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // Holds the previous row's value at j - 1, which the loop has already overwritten in the
        // row.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

constexpr const char* kKnownKeys[] = {"statisticsHost", "adRuleHosts", "gatewayHost"};

// The comparison is strict, so on a tie the key listed earlier wins.
std::string NearestKnownKey(const std::string& key) {
    std::string best = kKnownKeys[0];
    for (const char* known : kKnownKeys)
        if (EditDistance(key, known) < EditDistance(key, best)) best = known;
    return best;
}
}  // namespace

void GameInfo::SetEndpoints(const Endpoints& e) {
    endpoints_ = e;
    dataServerUrl_ = e.statisticsHost.empty()
                         ? std::string()
                         : "http://" + e.statisticsHost + "/GameStatic.asmx/GameStaticData";
    adCfgUrl_.clear();
    for (auto& h : e.adRuleHosts)
        adCfgUrl_.push_back("http://" + h + "/Config/{0}/{1}/ADRuleCfg_{2}.json");
    // Without this reset ADCfgUrl would hand out the new templates with their placeholders still
    // in them.
    __ADCfgUrl__Inited = false;
}

bool GameInfo::LoadEndpoints(const std::string& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        SetEndpoints(Endpoints{});
        return true;
    }
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(ss.str());
    } catch (const nlohmann::json::parse_error& e) {
        error = file + ": malformed JSON: " + e.what();
        return false;
    }
    if (!j.is_object()) {
        error = file + ": expected a JSON object";
        return false;
    }
    // Keys are checked before values, so a misspelt key is reported instead of quietly leaving a
    // default in place.
    for (const auto& [key, value] : j.items())
        if (std::find(std::begin(kKnownKeys), std::end(kKnownKeys), key) == std::end(kKnownKeys)) {
            error = file + ": unknown key \"" + key + "\" (did you mean \"" + NearestKnownKey(key) +
                    "\"?)";
            return false;
        }
    Endpoints e;
    auto host = [&](const char* key, std::string& out) {
        if (!j.contains(key)) return true;
        if (!j[key].is_string() || !ValidHost(j[key].get<std::string>())) {
            error = file + ": \"" + key + "\" must be a host name or address with an optional port";
            return false;
        }
        out = j[key].get<std::string>();
        return true;
    };
    if (!host("statisticsHost", e.statisticsHost) || !host("gatewayHost", e.gatewayHost))
        return false;
    if (j.contains("adRuleHosts")) {
        const auto& list = j["adRuleHosts"];
        if (!list.is_array()) {
            error = file + ": \"adRuleHosts\" must be an array of hosts";
            return false;
        }
        for (auto& h : list) {
            if (!h.is_string() || !ValidHost(h.get<std::string>())) {
                error = file + ": \"adRuleHosts\" must be an array of hosts";
                return false;
            }
            e.adRuleHosts.push_back(h.get<std::string>());
        }
    }
    SetEndpoints(e);
    return true;
}

// Expands in place: the path of a template becomes /Config/1/3/ADRuleCfg_Android.json. The caller
// gets the stored list itself, so its changes last until the next SetEndpoints.
std::vector<std::string>& GameInfo::ADCfgUrl() {
    if (!__ADCfgUrl__Inited) {
        for (auto& t : adCfgUrl_)
            t = fmt::format(fmt::runtime(t), GameKind, Platfrom, "Android");
        __ADCfgUrl__Inited = true;
    }
    return adCfgUrl_;
}

void GameInfo::SetSession(LumBasic::Net::NetMgr& netmgr) {
    using namespace LumBasic::Net;
    auto session = std::make_unique<SingleSession>(enSocketType::Login, netmgr.m_service,
                                                   netmgr.m_messageDispatch, -1.0f);
    session->SetAddress(IP(), Port);
    netmgr.AddSession(enSocketType::Login, std::move(session));
}

}  // namespace Korvo::Main
