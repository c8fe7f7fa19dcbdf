/*
 * Sends each request to the pool of its key and lets that pool decide between reusing, creating
 * and destroying. Pools call back into the manager, which adds the key and forwards to its own
 * callbacks. Only idle objects are held here; one handed out is unknown to the manager until Add
 * returns it.
 */
#pragma once
// One ObjectPool per key, made on first use; the callbacks also receive the key.
#include <climits>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>

#include "framework/common/ObjectPool.h"

namespace LumBasic::Common {

template <typename TKey, typename TValue>
class PoolManager {
public:
    using CreatObjectFun = std::function<void(const TKey&, std::function<void(TValue)>)>;
    using DestroyObjectFun = std::function<void(const TKey&, TValue)>;

    PoolManager(CreatObjectFun c, DestroyObjectFun d)
        : creatFun(std::move(c)), destroyFun(std::move(d)) {}

    // Applies to pools made from now on.
    void SetMaxLimit(int v) { maxLimit = v; }

    TValue Get(const TKey& key) {
        ObjectPool<TValue>* p = Find(key);
        if (!p) {
            // Without a creator a new pool could only give the empty value, so none is made.
            if (!creatFun) return TValue{};
            p = &AddPool(key);
        }
        return p->Get();
    }

    void GetAsync(const TKey& key, std::function<void(TValue)> callback) {
        ObjectPool<TValue>* p = Find(key);
        if (!p) {
            if (!creatFun) {
                callback(TValue{});
                return;
            }
            p = &AddPool(key);
        }
        p->GetAsync(std::move(callback));
    }

    void Add(const TKey& key, TValue value) {
        ObjectPool<TValue>* p = Find(key);
        // A pool is made even without a creator, so that a later Get can hand this object out
        // again.
        if (!p) p = &AddPool(key);
        p->Add(std::move(value));
    }

    void Clear(const TKey& key) {
        auto it = pools.find(key);
        if (it == pools.end()) return;
        // Erasing alone would drop the idle objects without passing them to destroyFun.
        it->second->Clear();
        pools.erase(it);
    }

    void ClearAll() {
        for (auto& [key, pool] : pools)
            pool->Clear();
        pools.clear();
    }

    bool HasPool(const TKey& key) const { return pools.count(key) != 0; }

private:
    ObjectPool<TValue>* Find(const TKey& key) {
        auto it = pools.find(key);
        return it == pools.end() ? nullptr : it->second.get();
    }

    ObjectPool<TValue>& AddPool(const TKey& key) {
        // The pool's callbacks reach the manager's current callbacks through this, so the
        // manager outlives its pools (it owns them).
        auto pool = std::make_unique<ObjectPool<TValue>>(
            [this, key](std::function<void(TValue)> done) {
                // Reached without a creator when Add made the pool and its idle objects have run
                // out.
                if (creatFun) {
                    creatFun(key, std::move(done));
                } else {
                    done(TValue{});
                }
            },
            [this, key](TValue v) {
                if (destroyFun) destroyFun(key, std::move(v));
            });
        // Copied once: with a limit of 2, a third idle object goes to destroyFun, and later
        // changes miss this pool.
        pool->SetMaxLimit(maxLimit);
        auto& slot = pools[key];
        slot = std::move(pool);
        return *slot;
    }

    int maxLimit = INT_MAX;
    // Held by pointer, so a pool stays at its address when the map rehashes.
    std::unordered_map<TKey, std::unique_ptr<ObjectPool<TValue>>> pools;
    CreatObjectFun creatFun;
    DestroyObjectFun destroyFun;
};

}  // namespace LumBasic::Common
