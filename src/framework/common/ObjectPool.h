#pragma once
// A queue of idle objects. New objects come from a creation callback that may hand its
// object over at once or later; objects beyond the idle limit go to the destruction callback.
#include <climits>
#include <functional>
#include <queue>
#include <utility>

namespace LumBasic::Common {

template <typename TValue>
class ObjectPool {
public:
    using CreatObjectFun = std::function<void(std::function<void(TValue)>)>;
    using DestroyObjectFun = std::function<void(TValue)>;

    ObjectPool(CreatObjectFun c, DestroyObjectFun d)
        : creatFun(std::move(c)), destroyFun(std::move(d)) {}

    void SetMaxLimit(int v) { maxLimit = v; }

    // An asynchronous creator has not delivered by the time it returns: the caller then
    // gets the empty value and should have used GetAsync.
    TValue Get() {
        if (!pool.empty()) return Take();
        TValue made{};
        if (creatFun) creatFun([&made](TValue v) { made = std::move(v); });
        return made;
    }

    void GetAsync(std::function<void(TValue)> callback) {
        if (!pool.empty()) {
            callback(Take());
        } else if (creatFun) {
            creatFun(std::move(callback));
        } else {
            callback(TValue{});
        }
    }

    // Returns an object to the pool. Past the limit the object is disposed of; an owner
    // that sets a limit also sets a destruction callback.
    void Add(TValue value) {
        if (static_cast<long long>(pool.size()) < maxLimit) {
            pool.push(std::move(value));
        } else if (destroyFun) {
            destroyFun(std::move(value));
        }
    }

    void Clear() {
        while (!pool.empty()) {
            TValue v = Take();
            if (destroyFun) destroyFun(std::move(v));
        }
    }

    int Count() const { return static_cast<int>(pool.size()); }

private:
    TValue Take() {
        TValue v = std::move(pool.front());
        pool.pop();
        return v;
    }

    int maxLimit = INT_MAX;
    std::queue<TValue> pool;
    CreatObjectFun creatFun;
    DestroyObjectFun destroyFun;
};

}  // namespace LumBasic::Common
