#pragma once
// The common machinery of the two simulated advertising networks: a thread of the
// network's own on which every answer (loaded, failed, shown, closed ...) is delivered,
// and a schedule of answers due at a time on the run's clock.
//
// Answers are released at a deterministic frame: once per frame `Pump` hands the answers
// that have come due to the network's thread and waits until that thread has delivered
// them. Handlers therefore really run on another thread (and must hand results to the
// main thread themselves), yet a seeded headless run, whose clock is virtual, sees every
// answer in the same frame and order whatever the machine's speed. Because the main thread
// waits while the network's thread works, the two never touch the network's objects at
// the same time.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdNetworkSettings.h"

namespace platform {

class SimulatedAdNetwork {
public:
    // Which clock a delay is measured on: real time since start (virtual when headless),
    // or the scaled game time (a shown advert runs its length in game time).
    enum class TimeBase { Real, Game };

    explicit SimulatedAdNetwork(std::string name);
    ~SimulatedAdNetwork();
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    const std::string& name() const { return name_; }
    // Main thread, between frames. Also restarts the network's random sequence.
    void Configure(const AdNetworkSettings& settings);
    AdNetworkSettings settings() const;

    // Schedules `answer` to run on the network's thread once `delay` seconds have passed.
    // Callable from the main thread or from inside an answer.
    void After(double delay, std::function<void()> answer, TimeBase base = TimeBase::Real);
    // A load request: after the latency it fails with a load error, fills, or reports
    // "No fill", by the settings.
    void RequestLoad(std::function<void()> loaded, std::function<void(const std::string&)> failed);
    // A full-screen show: opened (or failed), then after the advert's length rewarded and
    // closed(true), or closed(false) when the user closes it early.
    struct ShowCallbacks {
        std::function<void()> opened;
        std::function<void(const std::string&)> failed;
        std::function<void()> rewarded;
        std::function<void(bool completed)> closed;
    };
    // `kind` names the advert for whoever shows it ("rewarded video" ...).
    void Present(const std::string& kind, ShowCallbacks show);

    // A full-screen advert on screen, for a presenter to show. `finish(completed)` is
    // called once, on the main thread, when it ends (false: closed early, no reward).
    struct AdShow {
        std::string network;
        std::string kind;
        double length = 0;
        std::function<void(bool completed)> finish;
    };
    using Presenter = std::function<void(AdShow)>;
    // Main thread. Without a presenter (headless) a shown advert closes itself after its
    // length of game time; with one (the window's overlay) it lasts until the presenter
    // finishes it. The presenter is called on the main thread at the end of a pump.
    static void SetPresenter(Presenter presenter);
    static constexpr double kShowDelay = 0.1;

    // A draw from the network's own sequence: true with probability `p`.
    bool Chance(double p);
    // Releases every answer due at these clock readings (and those they schedule for the
    // same moment) to the network's thread and returns once they have been delivered;
    // returns how many. A `budget` of 0 or more releases exactly that many if there are
    // (a replay: what the recorded run delivered in this frame), the due ones first, then
    // those that come due soonest.
    int Pump(double realtime, double gametime, int budget = -1);
    // Drops every pending answer (a fresh run).
    void Reset();
    size_t pending() const;
    // Load requests received since the last Reset.
    int loadRequests() const;

    std::thread::id threadId() const { return thread_.get_id(); }
    bool OnNetworkThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    struct Answer {
        double due;
        uint64_t seq;
        TimeBase base;
        std::function<void()> run;
    };
    void Work();
    static Presenter& presenter();
    double NowLocked(TimeBase base) const;

    std::string name_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    AdNetworkSettings settings_;
    std::mt19937 random_;
    std::vector<Answer> schedule_;
    std::deque<std::function<void()>> batch_;
    std::vector<AdShow> toPresent_;
    bool busy_ = false;
    bool stop_ = false;
    uint64_t nextSeq_ = 0;
    int loadRequests_ = 0;
    double realNow_ = 0;
    double gameNow_ = 0;
    bool pumping_ = false;
    std::thread thread_;
};

}  // namespace platform
