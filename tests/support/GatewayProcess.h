#pragma once
// Runs rondafel-gateway on a loopback address of the test's own (127.x.y.z, free ports)
// and stops it again. Its output lines are kept for the test to look at.
#include <sys/types.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/IPEndPoint.h"

namespace testsupport {

class GatewayProcess {
public:
    // listeners: how many addresses to listen on; extra: further arguments (--gateway,
    // --fault ...); port 0 lets the system pick free ports, another port is tried on a few
    // addresses. Throws std::runtime_error when the server does not come up.
    explicit GatewayProcess(int listeners = 1, std::vector<std::string> extra = {},
                            uint16_t port = 0);
    ~GatewayProcess();
    GatewayProcess(const GatewayProcess&) = delete;
    GatewayProcess& operator=(const GatewayProcess&) = delete;

    const std::vector<platform::IPEndPoint>& Endpoints() const { return endpoints; }
    const std::string& Host() const { return host; }
    // All output so far.
    std::string Output() const;
    // Waits (bounded) until a line containing text has been printed.
    bool WaitForLine(const std::string& text,
                     std::chrono::milliseconds timeout = std::chrono::seconds(3)) const;

    // A fresh 127.x.y.z address for this process and call.
    static std::string LoopbackHost();
    static std::string BinaryPath();

private:
    bool Launch(int listeners, const std::vector<std::string>& extra, uint16_t port);
    void Stop();

    pid_t pid = -1;
    int outFd = -1;
    std::string host;
    std::vector<platform::IPEndPoint> endpoints;
    mutable std::mutex lock;
    std::string output;
    std::thread reader;
};

}  // namespace testsupport
