#pragma once
// Listeners of a UI event (a button's click, a toggle's change): added, removed by the
// token AddListener gave, or all removed; called in the order they were added.
#include "platform/core/Event.h"

namespace platform {

template <typename... Args>
class UIEvent {
public:
    using Handler = typename Event<Args...>::Handler;
    int AddListener(Handler h) { return event_.Add(std::move(h)); }
    void RemoveListener(int token) { event_.Remove(token); }
    void RemoveAllListeners() { event_.Clear(); }
    // Drops every listener and keeps only `h`.
    int ReplaceListeners(Handler h) {
        event_.Clear();
        return event_.Add(std::move(h));
    }
    size_t listenerCount() const { return event_.size(); }
    void Invoke(Args... args) const { event_.Invoke(args...); }

private:
    Event<Args...> event_;
};

}  // namespace platform
