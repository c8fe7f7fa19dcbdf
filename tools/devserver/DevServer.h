#pragma once
// The local statistics service: serves the ad-rule configuration, accepts the statistics
// posts, undoes their byte substitution, checks each record against the kind its id
// names and stores it. Listens on 127.0.0.1 only.
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "RecordStore.h"
#include "framework/common/ByteMap.h"

namespace devserver {

struct DevServerOptions {
    std::filesystem::path db;
    std::filesystem::path adcfg;    // empty: no ad-rule configuration is served
    std::filesystem::path bytemap;  // the substitution tables agreed with the game
};

class DevServer {
public:
    static constexpr const char* kStatisticsPath = "/GameStatic.asmx/GameStaticData";
    // The newest records a dashboard poll returns at most.
    static constexpr int kDashboardRecords = 500;
    static constexpr const char* kAdConfigPath = "/Config/1/3/ADRuleCfg_Android.json";

    // Throws std::runtime_error for a database or table file that cannot be used.
    explicit DevServer(const DevServerOptions& options);

    // Binds 127.0.0.1:port (0 picks a free port); returns the port, or -1.
    int Bind(int port);
    // Serves until Stop().
    void Run();
    void Stop() { server_.stop(); }

    uint64_t accepted() const { return accepted_; }
    uint64_t rejected() const { return rejected_; }

private:
    void Routes();
    void OnRecord(const httplib::Request& req, httplib::Response& res);
    void Reject(httplib::Response& res, int status, const std::string& why);
    std::string RecordsJson();
    std::string RecordsHtml();
    // The dashboard's view: counts, names, the timeline, and the records after `after`.
    std::string DashboardJson(int64_t after);

    DevServerOptions options_;
    LumBasic::Common::ByteMap map_;
    RecordStore store_;
    httplib::Server server_;
    std::atomic<uint64_t> accepted_{0};
    std::atomic<uint64_t> rejected_{0};
};

}  // namespace devserver
