#pragma once
// The local statistics service: serves the ad-rule configuration, accepts the statistics
// posts, undoes their byte substitution, checks each record against the kind its id
// names and stores it. Listens on 127.0.0.1 only.
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "RecordStore.h"
#include "SlowClientGuard.h"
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
    // /records?after=SEQ&limit=N pages: N at most kMaxPage (kDefaultPage when not given),
    // and a page ends early past kPageBytes of records; X-Next-After names the next page.
    static constexpr size_t kDefaultPage = 100;
    static constexpr size_t kMaxPage = 1000;
    static constexpr size_t kPageBytes = 4 << 20;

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
    // One page of the records after `after`, oldest first: at most `limit` of them and about
    // kPageBytes; `more` tells whether the page was cut.
    std::string RecordsJson(int64_t after, size_t limit, int64_t& last, bool& more);
    std::string RecordsHtml();
    // The dashboard's view: counts, names, the timeline, and the records after `after`.
    std::string DashboardJson(int64_t after);

    DevServerOptions options_;
    LumBasic::Common::ByteMap map_;
    RecordStore store_;
    httplib::Server server_;
    std::atomic<int> port_{0};
    SlowClientGuard guard_{server_, [this] { return port_.load(); }};
    std::atomic<uint64_t> accepted_{0};
    std::atomic<uint64_t> rejected_{0};
};

}  // namespace devserver
