#pragma once
// A multicast event whose subscription may come from several threads at once: the handler
// list is immutable and replaced by compare-and-swap, so raising it takes no lock and
// always sees a whole list.
#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace LumBasic::Common {

template <typename Signature>
class SharedEvent;

template <typename R, typename... Args>
class SharedEvent<R(Args...)> {
public:
    using Handler = std::function<R(Args...)>;
    struct Entry {
        int token;
        Handler fn;
    };
    using List = std::vector<Entry>;

    SharedEvent() : list_(std::make_shared<const List>()) {}
    SharedEvent(const SharedEvent&) = delete;
    SharedEvent& operator=(const SharedEvent&) = delete;

    int Add(Handler fn) {
        int token = next_.fetch_add(1);
        Update([&](List& l) { l.push_back({token, fn}); });
        return token;
    }
    void Remove(int token) {
        Update(
            [&](List& l) { std::erase_if(l, [&](const Entry& e) { return e.token == token; }); });
    }
    bool empty() const { return list_.load()->empty(); }
    // The handlers as they are now; raising walks this snapshot.
    std::shared_ptr<const List> Snapshot() const { return list_.load(); }

    // Calls every handler in subscription order; with a result, the last handler's counts.
    R Invoke(Args... args) const { return Call(*Snapshot(), args...); }
    // Raises a snapshot taken earlier (a caller raising it many times in a row).
    static R Call(const List& handlers, Args... args) {
        if constexpr (std::is_void_v<R>) {
            for (auto& e : handlers)
                e.fn(args...);
        } else {
            R result{};
            for (auto& e : handlers)
                result = e.fn(args...);
            return result;
        }
    }

private:
    template <typename Edit>
    void Update(Edit edit) {
        auto current = list_.load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            edit(*next);
            std::shared_ptr<const List> replacement = std::move(next);
            if (list_.compare_exchange_weak(current, replacement)) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> list_;
    std::atomic<int> next_{1};
};

}  // namespace LumBasic::Common
