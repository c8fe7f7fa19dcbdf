#include "platform/ads/SimulatedAdNetwork.h"

#include <algorithm>
#include <tuple>

#include "platform/core/Time.h"

namespace platform {

SimulatedAdNetwork::SimulatedAdNetwork(std::string name)
    : name_(std::move(name)), random_(settings_.seed), thread_([this] { Work(); }) {}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SimulatedAdNetwork::Configure(const AdNetworkSettings& settings) {
    std::lock_guard lock(mutex_);
    settings_ = settings;
    random_.seed(settings.seed);
}

AdNetworkSettings SimulatedAdNetwork::settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

double SimulatedAdNetwork::NowLocked(TimeBase base) const {
    // Inside a pump the network's thread works at the pump's clock reading; outside, the
    // caller is the main thread and reads the frame's clock.
    if (pumping_) return base == TimeBase::Game ? gameNow_ : realNow_;
    return base == TimeBase::Game ? Time::timeAsDouble() : Time::realtimeSinceStartupAsDouble();
}

void SimulatedAdNetwork::After(double delay, std::function<void()> answer, TimeBase base) {
    std::lock_guard lock(mutex_);
    schedule_.push_back(
        Answer{NowLocked(base) + std::max(0.0, delay), nextSeq_++, base, std::move(answer)});
}

void SimulatedAdNetwork::RequestLoad(std::function<void()> loaded,
                                     std::function<void(const std::string&)> failed) {
    {
        std::lock_guard lock(mutex_);
        ++loadRequests_;
    }
    After(settings().latency, [this, loaded = std::move(loaded), failed = std::move(failed)] {
        auto s = settings();
        if (Chance(s.loadError))
            failed("Internal error: the ad request could not be completed");
        else if (Chance(s.fill))
            loaded();
        else
            failed("No fill");
    });
}

SimulatedAdNetwork::Presenter& SimulatedAdNetwork::presenter() {
    static Presenter p;
    return p;
}

void SimulatedAdNetwork::SetPresenter(Presenter p) {
    presenter() = std::move(p);
}

void SimulatedAdNetwork::Present(const std::string& kind, ShowCallbacks show) {
    // The advert takes a moment to come up; then it runs its length of game time, or half
    // of it when the user closes it early (which forfeits the reward).
    After(kShowDelay, [this, kind, show = std::move(show)] {
        auto s = settings();
        if (Chance(s.showError)) {
            if (show.failed) show.failed("The ad could not be shown");
            return;
        }
        if (show.opened) show.opened();
        auto end = [show](bool completed) {
            if (completed && show.rewarded) show.rewarded();
            if (show.closed) show.closed(completed);
        };
        // The pump runs on the main thread's behalf while it waits, so the presenter is
        // only read here and set between frames.
        if (presenter()) {
            std::lock_guard lock(mutex_);
            toPresent_.push_back(AdShow{name_, kind, s.length, [this, end](bool completed) {
                                            After(0, [end, completed] { end(completed); });
                                        }});
            return;
        }
        bool early = Chance(s.earlyClose);
        After(
            early ? s.length / 2 : s.length, [end, early] { end(!early); }, TimeBase::Game);
    });
}

bool SimulatedAdNetwork::Chance(double p) {
    std::lock_guard lock(mutex_);
    double draw = std::uniform_real_distribution<double>(0.0, 1.0)(random_);
    return draw < p;
}

size_t SimulatedAdNetwork::pending() const {
    std::lock_guard lock(mutex_);
    return schedule_.size();
}

int SimulatedAdNetwork::loadRequests() const {
    std::lock_guard lock(mutex_);
    return loadRequests_;
}

void SimulatedAdNetwork::Reset() {
    std::lock_guard lock(mutex_);
    schedule_.clear();
    loadRequests_ = 0;
    random_.seed(settings_.seed);
}

int SimulatedAdNetwork::Pump(double realtime, double gametime, int budget) {
    std::unique_lock lock(mutex_);
    realNow_ = realtime;
    gameNow_ = gametime;
    pumping_ = true;
    int delivered = 0;
    // How long until an answer comes due on its own clock (0 or less: due).
    auto wait = [&](const Answer& a) {
        return a.due - (a.base == TimeBase::Game ? gameNow_ : realNow_);
    };
    // Answers scheduled by answers for the same moment go out in the same pump; the bound
    // keeps a network that answers itself forever from holding the frame.
    for (int round = 0; round < 64; ++round) {
        std::vector<Answer>::iterator mid;
        if (budget < 0) {
            mid = std::stable_partition(schedule_.begin(), schedule_.end(),
                                        [&](const Answer& a) { return wait(a) > 0; });
        } else {
            auto key = [&](const Answer& a) {
                return std::make_tuple(std::max(0.0, wait(a)), a.due, a.seq);
            };
            // Soonest last; the due ones go round by round as in a live pump, and once none
            // is due, the soonest one alone.
            std::sort(schedule_.begin(), schedule_.end(),
                      [&](const Answer& a, const Answer& b) { return key(a) > key(b); });
            auto left = static_cast<std::ptrdiff_t>(budget - delivered);
            mid = std::find_if(schedule_.rbegin(), schedule_.rend(),
                               [&](const Answer& a) { return wait(a) > 0; })
                      .base();
            if (mid == schedule_.end() && left > 0 && !schedule_.empty()) --mid;
            if (schedule_.end() - mid > left) mid = schedule_.end() - left;
        }
        if (mid == schedule_.end()) break;
        std::vector<Answer> ready(std::make_move_iterator(mid),
                                  std::make_move_iterator(schedule_.end()));
        schedule_.erase(mid, schedule_.end());
        std::sort(ready.begin(), ready.end(), [](const Answer& a, const Answer& b) {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
        delivered += static_cast<int>(ready.size());
        for (auto& a : ready)
            batch_.push_back(std::move(a.run));
        busy_ = true;
        wake_.notify_all();
        done_.wait(lock, [&] { return !busy_; });
    }
    pumping_ = false;
    auto shows = std::move(toPresent_);
    toPresent_.clear();
    lock.unlock();
    for (auto& show : shows)
        presenter()(std::move(show));
    return delivered;
}

void SimulatedAdNetwork::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || busy_; });
        if (stop_) return;
        while (!batch_.empty()) {
            auto run = std::move(batch_.front());
            batch_.pop_front();
            lock.unlock();
            run();
            lock.lock();
        }
        busy_ = false;
        done_.notify_all();
    }
}

}  // namespace platform
