#pragma once
// A multicast event whose handlers each name the object they belong to. Raising it calls
// them handler by handler in subscription order and skips handlers registered without an
// owner, as the framework skips free functions that no object stands behind.
#include <functional>
#include <utility>
#include <vector>

namespace LumBasic::Common {

template <typename... Args>
class BoundEvent {
public:
    using Handler = std::function<void(Args...)>;

    int Add(const void* owner, Handler fn) {
        int token = next_++;
        handlers_.push_back({token, owner, std::move(fn)});
        return token;
    }
    void Remove(int token) {
        std::erase_if(handlers_, [token](const Entry& e) { return e.token == token; });
    }
    void Clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }

    void Invoke(Args... args) const {
        auto snapshot = handlers_;
        for (auto& e : snapshot)
            if (e.owner && e.fn) e.fn(args...);
    }

private:
    struct Entry {
        int token;
        const void* owner;
        Handler fn;
    };
    std::vector<Entry> handlers_;
    int next_ = 1;
};

}  // namespace LumBasic::Common
