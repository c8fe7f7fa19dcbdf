#pragma once
// A top-level logic block of an application. A block with resources creates its cache
// (`cc`) and fills it; the cache is pumped while the block is current and cleared when the
// block is left.
#include <memory>
#include <string>
#include <typeinfo>

#include "framework/common/CacheCenter.h"
#include "framework/common/StateBase.h"

namespace LumBasic::Common {

class LogicBlockBase : public StateBase<std::string> {
public:
    explicit LogicBlockBase(std::string id) : StateBase<std::string>(std::move(id)) {}

    void OnUpdate() override;
    void OnEnd() override;

    bool HaveCache() const { return cc && cc->HaveData(); }

    // The ready entry under `key`, or null; an entry of another type is the caller's error
    // and throws std::bad_cast.
    template <typename T>
    T* GetRes(const std::string& key) const {
        if (!cc) return nullptr;
        CacheBase* entry = cc->Get(key);
        if (!entry) return nullptr;
        return &dynamic_cast<T&>(*entry);
    }

    bool clearing = false;  // the cache is being cleared

protected:
    std::unique_ptr<CacheCenter> cc;
};

}  // namespace LumBasic::Common
