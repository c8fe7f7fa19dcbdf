#pragma once
// A multicast callback: handlers run in subscription order; Add returns the token that
// removes the handler again.
#include <functional>
#include <utility>
#include <vector>

namespace LumBasic::Net {

template <typename... Args>
class NetEvent {
public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler handler) {
        handlers.emplace_back(++lastToken, std::move(handler));
        return lastToken;
    }
    void Remove(int token) {
        std::erase_if(handlers, [token](const auto& h) { return h.first == token; });
    }
    void Clear() { handlers.clear(); }
    bool Empty() const { return handlers.empty(); }

    // Over a snapshot, so handlers may subscribe or unsubscribe while it runs.
    void Invoke(Args... args) const {
        auto snapshot = handlers;
        for (auto& [token, handler] : snapshot)
            handler(args...);
    }

private:
    std::vector<std::pair<int, Handler>> handlers;
    int lastToken = 0;
};

}  // namespace LumBasic::Net
