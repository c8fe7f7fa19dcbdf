/*
 * Keeps named calls for components and runs them when their time comes. Add stamps each call with
 * a due time and a serial, the cancel methods only mark entries, and Tick runs what is due and
 * then erases the entries that are cancelled or whose host is no longer alive.
 */
#include "platform/routine/InvokeScheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace platform {

void InvokeScheduler::Add(Component* host, const std::string& name, float delay, float repeat,
                          std::function<void()> call) {
    auto c = std::make_shared<Call>();
    c->host = host->life();
    c->hostPtr = host;
    c->name = name;
    c->due = Time::timeAsDouble() + std::max(0.0f, delay);
    c->repeat = repeat;
    c->fn = std::move(call);
    c->serial = serial_++;
    calls_.push_back(std::move(c));
}

void InvokeScheduler::Cancel(const Component* host, const std::string& name) {
    for (auto& c : calls_)
        if (c->hostPtr == host && c->name == name) c->cancelled = true;
}

void InvokeScheduler::CancelAll(const Component* host) {
    for (auto& c : calls_)
        if (c->hostPtr == host) c->cancelled = true;
}

bool InvokeScheduler::IsInvoking(const Component* host, const std::string& name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const std::shared_ptr<Call>& c) {
        return !c->cancelled && c->host->alive && c->hostPtr == host && c->name == name;
    });
}

void InvokeScheduler::Tick() {
    // Due calls run in the order of their due time, then of their scheduling.
    std::vector<std::shared_ptr<Call>> due;
    double now = Time::timeAsDouble();
    for (auto& c : calls_)
        if (!c->cancelled && c->host->alive && c->due <= now) due.push_back(c);
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a->due != b->due ? a->due < b->due : a->serial < b->serial;
    });
    for (auto& c : due) {
        // Checked again because an earlier call in this same tick may have cancelled this one or
        // ended its host.
        if (c->cancelled || !c->host->alive) continue;
        if (c->repeat > 0) {
            // Counts from the planned time, not from now: due at 1.0 with repeat 0.5 and run at
            // 1.2, it is next due at 1.5. A late call runs once per tick until it catches up.
            c->due += c->repeat;
        } else {
            c->cancelled = true;
        }
        auto fn = c->fn;  // the call may cancel or add invokes
        fn();
    }
    std::erase_if(calls_,
                  [](const std::shared_ptr<Call>& c) { return c->cancelled || !c->host->alive; });
}

}  // namespace platform
