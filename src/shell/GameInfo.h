#pragma once
// Application constants and the endpoint configuration. The hosts are deployment settings
// (rondafel.json in the data folder, or --config). By default no statistics are sent and
// the ad rules come from the local copy: a run talks to no service it was not told about.
#include <string>
#include <vector>

namespace LumBasic::Net {
class NetMgr;
}

namespace Korvo::Main {

struct Endpoints {
    std::string statisticsHost;            // empty: no statistics are sent
    std::vector<std::string> adRuleHosts;  // empty: the local ad rules serve
    std::string gatewayHost = "127.0.0.1";
};

class GameInfo {
public:
    static constexpr int GameKind = 1;
    static constexpr int Platfrom = 3;
    static constexpr const char* RootGame = "Rondafel";

    // Reads the endpoint settings; a missing file keeps the defaults. False with `error`
    // set when the file exists but is not valid (an unknown key names the nearest known one).
    static bool LoadEndpoints(const std::string& file, std::string& error);
    static const Endpoints& endpoints() { return endpoints_; }
    static void SetEndpoints(const Endpoints& e);

    // Address of the usage-statistics web service; empty when none is configured.
    static const std::string& DataServerUrl() { return dataServerUrl_; }
    // The ad-rule configuration addresses, primary first; expanded on the first read.
    static std::vector<std::string>& ADCfgUrl();
    static inline bool __ADCfgUrl__Inited = false;

    // Gateway address and port of the login session.
    static const std::string& IP() { return endpoints_.gatewayHost; }
    static constexpr const char* Port = "9000";
    // The visitor login's short session: a SingleSession of type Login on the manager's
    // service and dispatcher, addressed to the gateway.
    static void SetSession(LumBasic::Net::NetMgr& netmgr);

private:
    static inline Endpoints endpoints_;
    static inline std::string dataServerUrl_;
    static inline std::vector<std::string> adCfgUrl_;
};

}  // namespace Korvo::Main
