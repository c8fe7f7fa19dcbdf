#pragma once
// The real rondafel-devserver, started on a free loopback port for one test and stopped
// with it.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

class DevServerProcess {
public:
    // Starts `rondafel-devserver --port 0 --db <db> <extra...>` and waits for its port.
    explicit DevServerProcess(const std::filesystem::path& db, std::vector<std::string> extra = {});
    ~DevServerProcess();
    DevServerProcess(const DevServerProcess&) = delete;
    DevServerProcess& operator=(const DevServerProcess&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& path) const;
    // Stops it (SIGTERM) and returns its exit status; -1 if it did not exit normally.
    int Stop();

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace testsupport
