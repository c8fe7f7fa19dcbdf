// rondafel-gateway --listen ADDRESS:PORT [--listen ...] [--gateway] [--bytemap FILE]
//                  [--fault NAME[:ARG] ...]
// Prints the byte table in use, "listening ADDRESS:PORT" for each listener once it
// accepts, then one line per event. Stops on SIGINT or SIGTERM.
#include <atomic>
#include <csignal>
#include <iostream>

#include <CLI/CLI.hpp>

#include "CliVersion.h"
#include "GatewayServer.h"
#include "foundation/LogHelper.h"
#include "framework/common/ByteMap.h"
#include "framework/net/NetworkHelper.h"
#include "framework/net/PacketParser.h"
#include "platform/core/Log.h"

namespace {

// Global because a signal handler can capture nothing; Run polls it.
std::atomic<bool> g_stop{false};

// Only sets the flag: closing connections inside a handler would not be async-signal-safe, so that
// happens after Run returns.
void OnSignal(int) {
    g_stop = true;
}

}  // namespace

// All options are checked and the byte table is loaded before a port is opened, so a bad command
// line leaves nothing listening.
int main(int argc, char** argv) {
    CLI::App app{"Loopback gateway and login server for the Rondafel network stack"};
    cmdline::Conventions(app, "rondafel-gateway");
    std::vector<std::string> listen;
    std::vector<std::string> faults;
    bool gateway = false;
    bool quiet = false, verbose = false;
    // Set before the option is declared, because capture_default_str copies the current value into
    // the help text.
    std::string bytemap =
        LumBasic::Common::ByteMap::ContentFile(LumBasic::Net::PacketParser::TableFile).string();
    app.add_option("--listen", listen, "ADDRESS:PORT to listen on (port 0 picks one)")->required();
    app.add_flag("--gateway", gateway, "bind and register connections as gateway servers");
    app.add_option("--fault", faults,
                   "logon-fail[:CODE] drop-after:N delay:MS reorder loss corrupt:N bad-size:N "
                   "oversized:N mute-heartbeat:N bind-fail:GATEWAYID");
    auto* verboseFlag = app.add_flag("-v,--verbose", verbose, "show the debug lines too");
    app.add_flag("-q,--quiet", quiet, "show warnings and errors only")->excludes(verboseFlag);
    app.add_option("--bytemap", bytemap,
                   "byte substitution table of the frames ({\"send\": [...], \"recv\": [...]})")
        ->capture_default_str();
    // A negative result means carry on; anything else is the exit code.
    if (int code = cmdline::Parse(app, argc, argv); code >= 0) return code;

    Gateway::Options options;
    options.gatewayMode = gateway;
    // The order matters: the first address becomes gateway 1, the next gateway 2, which is what
    // bind-fail refers to.
    for (const auto& text : listen) {
        const auto ep = LumBasic::Net::NetworkHelper::ToIPEndPoint(text);
        if (!ep) {
            return cmdline::Refuse("rondafel-gateway",
                                   "--listen: not a numeric ADDRESS:PORT: " + text);
        }
        options.listen.push_back(*ep);
    }
    // Different faults combine; for the same one given twice, the later argument wins.
    for (const auto& f : faults) {
        if (!Gateway::ParseFault(f, options)) {
            return cmdline::Refuse("rondafel-gateway", "--fault: unknown fault " + f);
        }
    }
    std::string error;
    const auto map = LumBasic::Common::ByteMap::Load(bytemap, error);
    if (!map) {
        return cmdline::Refuse("rondafel-gateway", "--bytemap: " + error);
    }
    // Must precede the server, whose frames are mapped through this table.
    LumBasic::Net::PacketParser::UseByteMap(*map);
    std::cout << "byte table " << bytemap << " (" << map->Fingerprint() << ")" << std::endl;
    LogHelper::Init();
    if (verbose) platform::Log::SetLevel(platform::LogLevel::Debug);
    // The event lines go straight to std::cout, so quiet does not silence them.
    if (quiet) platform::Log::SetLevel(platform::LogLevel::Warning);
    // Installed before the server exists, so a signal during start-up makes Run return at once.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    try {
        // The constructor opens every listener or throws, so no "listening" line appears unless
        // all of them succeeded.
        Gateway::GatewayServer server(options);
        for (const auto& ep : server.Endpoints()) {
            std::cout << "listening " << ep.ToString() << std::endl;
        }
        server.Run(g_stop);
    } catch (const std::exception& e) {
        // Also reached by an exception that escapes Run; the server has been destroyed by then.
        std::cerr << "rondafel-gateway: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
