#pragma once
// Multicast notification: handlers run in subscription order; each subscription has a
// token for removal. A handler added or removed during Invoke takes effect next time.
#include <functional>
#include <utility>
#include <vector>

namespace platform {

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler h) {
        int token = next_++;
        handlers_.emplace_back(token, std::move(h));
        return token;
    }
    void Remove(int token) {
        std::erase_if(handlers_, [token](const auto& p) { return p.first == token; });
    }
    void Clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }
    size_t size() const { return handlers_.size(); }

    void Invoke(Args... args) const {
        auto snapshot = handlers_;
        for (auto& [token, h] : snapshot)
            h(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int next_ = 1;
};

}  // namespace platform
