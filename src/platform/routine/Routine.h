#pragma once
// Resumable routines on C++20 coroutines. A component starts `Routine Foo()` with
// StartRoutine; the body runs at once up to its first co_await and then continues on later
// frames:
//     co_await Wait::Seconds(1.4f);   // scaled game time
//     co_await Wait::NextFrame();
//     co_await Wait::EndOfFrame();
//     co_await Wait::Until([&] { return done; });
//     co_await OtherRoutine();        // runs it as a child and waits for it to finish
// A routine stops when its host component is destroyed or its object deactivated. An
// exception ends it (and the routines waiting on it) with an error naming its host; the
// rest of the frame goes on, and RoutineHandle::failed tells the starter.
// Name a wait before awaiting it when it holds captured state
// (`auto done = Wait::Until([p] { ... }); co_await done;`): GCC 12 may destroy a temporary
// inside a co_await expression twice.
#include <coroutine>
#include <functional>
#include <memory>

namespace platform {

class Object;
struct ObjectLife;

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until, Child };

struct RoutineState {
    std::coroutine_handle<> handle;
    std::shared_ptr<ObjectLife> host;
    class Component* hostComponent = nullptr;
    WaitKind kind = WaitKind::None;
    double until = 0;
    int frame = 0;
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> child;
    bool done = false;
    bool stopped = false;
    bool running = false;
    // Ended by an exception (its own or a child's): done, and never resumed again.
    bool failed = false;
    ~RoutineState();
};

class Routine {
public:
    struct promise_type {
        // The state owns the coroutine frame, and with it this promise; the promise only
        // points back at it.
        std::shared_ptr<RoutineState> owner = std::make_shared<RoutineState>();
        RoutineState* state = owner.get();
        Routine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            state->done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };
    Routine(Routine&& other) noexcept : state_(std::move(other.state_)) {}
    Routine& operator=(Routine&& other) noexcept {
        state_ = std::move(other.state_);
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() = default;

    std::shared_ptr<RoutineState> release() { return std::move(state_); }

    // co_await of another routine: it runs as a child under the same host.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}

private:
    explicit Routine(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    std::shared_ptr<RoutineState> state_;
};

// Handle to a started routine; stays valid after the routine ends.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool done() const { return !state_ || state_->done || state_->stopped; }
    bool failed() const { return state_ && state_->failed; }
    bool valid() const { return state_ != nullptr; }
    const std::shared_ptr<RoutineState>& state() const { return state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

namespace Wait {

struct Awaiter {
    WaitKind kind;
    double value = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

inline Awaiter Seconds(float s) {
    return {WaitKind::Seconds, s, {}};
}
inline Awaiter SecondsRealtime(float s) {
    return {WaitKind::RealSeconds, s, {}};
}
inline Awaiter NextFrame() {
    return {WaitKind::NextFrame, 0, {}};
}
inline Awaiter EndOfFrame() {
    return {WaitKind::EndOfFrame, 0, {}};
}
inline Awaiter Until(std::function<bool()> pred) {
    return {WaitKind::Until, 0, std::move(pred)};
}

}  // namespace Wait

}  // namespace platform
