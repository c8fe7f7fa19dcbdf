#pragma once
// A list of live objects reused in place. The owner decides by callback which object may be
// reused now, how a new one is made, and what happens on reuse, removal and clearing;
// objects are never freed one by one, only all together by ClearPools.
#include <algorithm>
#include <vector>

#include "framework/common/SharedEvent.h"

namespace LumBasic::Common {

template <typename T>
class ObjectPoolFactroy {
public:
    ObjectPoolFactroy() = default;
    virtual ~ObjectPoolFactroy() = default;
    ObjectPoolFactroy(const ObjectPoolFactroy&) = delete;
    ObjectPoolFactroy& operator=(const ObjectPoolFactroy&) = delete;

    SharedEvent<bool(T)> OnIfSpawn;                 // may this object be reused now?
    SharedEvent<T()> OnSpawning;                    // makes a new object
    SharedEvent<void(T)> OnCycleSpawning;           // prepares an object being reused
    SharedEvent<void(T)> OnRemoveing;               // retires an object; it stays in the list
    SharedEvent<void(std::vector<T>&)> OnClearAll;  // disposes of all objects

    T SpawnObject() {
        auto ifSpawn = OnIfSpawn.Snapshot();
        if (!ifSpawn->empty()) {
            for (size_t i = 0; i < Pools.size(); ++i) {
                T obj = Pools[i];
                if (decltype(OnIfSpawn)::Call(*ifSpawn, obj)) {
                    OnCycleSpawning.Invoke(obj);
                    return obj;
                }
            }
        }
        T obj = OnSpawning.empty() ? T{} : OnSpawning.Invoke();
        Pools.push_back(obj);
        return obj;
    }

    void RemoveObject(const T& obj) {
        if (std::find(Pools.begin(), Pools.end(), obj) != Pools.end()) OnRemoveing.Invoke(obj);
    }

    virtual void ClearPools() {
        OnClearAll.Invoke(Pools);
        Pools.clear();
    }

    std::vector<T>& GetPool() { return Pools; }

    std::vector<T> Pools;  // every object spawned and not cleared, in spawn order
};

}  // namespace LumBasic::Common
