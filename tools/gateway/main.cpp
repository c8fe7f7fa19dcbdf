// rondafel-gateway --listen ADDRESS:PORT [--listen ...] [--gateway] [--bytemap FILE]
//                  [--fault NAME[:ARG] ...]
// Prints the byte table in use, "listening ADDRESS:PORT" for each listener once it
// accepts, then one line per event. Stops on SIGINT or SIGTERM.
#include <atomic>
#include <csignal>
#include <iostream>

#include <CLI/CLI.hpp>

#include "GatewayServer.h"
#include "foundation/LogHelper.h"
#include "framework/common/ByteMap.h"
#include "framework/net/NetworkHelper.h"
#include "framework/net/PacketParser.h"
#include "platform/core/Log.h"

namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) {
    g_stop = true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Loopback gateway and login server for the Rondafel network stack"};
    std::vector<std::string> listen;
    std::vector<std::string> faults;
    bool gateway = false;
    bool quiet = false;
    std::string bytemap =
        LumBasic::Common::ByteMap::ContentFile(LumBasic::Net::PacketParser::TableFile).string();
    app.add_option("--listen", listen, "ADDRESS:PORT to listen on (port 0 picks one)")->required();
    app.add_flag("--gateway", gateway, "bind and register connections as gateway servers");
    app.add_option("--fault", faults,
                   "logon-fail[:CODE] drop-after:N delay:MS reorder loss corrupt:N bad-size:N "
                   "oversized:N mute-heartbeat:N bind-fail:GATEWAYID");
    app.add_flag("--quiet", quiet, "log errors only");
    app.add_option("--bytemap", bytemap,
                   "byte substitution table of the frames ({\"send\": [...], \"recv\": [...]})")
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    Gateway::Options options;
    options.gatewayMode = gateway;
    for (const auto& text : listen) {
        const auto ep = LumBasic::Net::NetworkHelper::ToIPEndPoint(text);
        if (!ep) {
            std::cerr << "rondafel-gateway: not a numeric ADDRESS:PORT: " << text << "\n";
            return 2;
        }
        options.listen.push_back(*ep);
    }
    for (const auto& f : faults) {
        if (!Gateway::ParseFault(f, options)) {
            std::cerr << "rondafel-gateway: unknown fault: " << f << "\n";
            return 2;
        }
    }
    std::string error;
    const auto map = LumBasic::Common::ByteMap::Load(bytemap, error);
    if (!map) {
        std::cerr << "rondafel-gateway: " << error << "\n";
        return 2;
    }
    LumBasic::Net::PacketParser::UseByteMap(*map);
    std::cout << "byte table " << bytemap << " (" << map->Fingerprint() << ")" << std::endl;
    LogHelper::Init();
    if (quiet) platform::Log::SetEchoInfo(false);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    try {
        Gateway::GatewayServer server(options);
        for (const auto& ep : server.Endpoints()) {
            std::cout << "listening " << ep.ToString() << std::endl;
        }
        server.Run(g_stop);
    } catch (const std::exception& e) {
        std::cerr << "rondafel-gateway: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
