#pragma once
// A multicast callback with value semantics: combining appends handlers, removing takes
// out the last run of the same handlers, and a copy keeps the identities of its handlers,
// so a handler list appended to another can later be removed from it again.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace LumBasic::FSM {

template <typename Signature>
class Delegate;

template <typename R, typename... Args>
class Delegate<R(Args...)> {
public:
    using Fn = std::function<R(Args...)>;

    Delegate() = default;
    Delegate(std::nullptr_t) {}
    template <typename F, typename = std::enable_if_t<std::is_invocable_r_v<R, F, Args...> &&
                                                      !std::is_same_v<std::decay_t<F>, Delegate>>>
    Delegate(F fn) : calls_{std::make_shared<const Fn>(std::move(fn))} {}

    explicit operator bool() const { return !calls_.empty(); }
    size_t size() const { return calls_.size(); }

    Delegate& operator+=(const Delegate& other) {
        calls_.insert(calls_.end(), other.calls_.begin(), other.calls_.end());
        return *this;
    }
    Delegate& operator-=(const Delegate& other) {
        const auto& sub = other.calls_;
        if (sub.empty() || sub.size() > calls_.size()) return *this;
        for (size_t i = calls_.size() - sub.size() + 1; i-- > 0;) {
            if (std::equal(sub.begin(), sub.end(), calls_.begin() + static_cast<long>(i))) {
                calls_.erase(calls_.begin() + static_cast<long>(i),
                             calls_.begin() + static_cast<long>(i + sub.size()));
                break;
            }
        }
        return *this;
    }

    // Runs the handlers as they were when the call began; with a result, the last counts.
    R operator()(Args... args) const {
        auto snapshot = calls_;
        if constexpr (std::is_void_v<R>) {
            for (auto& c : snapshot)
                (*c)(args...);
        } else {
            R result{};
            for (auto& c : snapshot)
                result = (*c)(args...);
            return result;
        }
    }

private:
    std::vector<std::shared_ptr<const Fn>> calls_;
};

}  // namespace LumBasic::FSM
