#pragma once
// The touching pairs of one physics step, by key: each key with the index of its record.
// Open addressing in one flat array, so that looking a pair up costs one cache line however
// many pairs touch; emptied as a whole when the step is over, never one key at a time.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class PairKeyTable {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    uint32_t Find(uint64_t key) const;
    // The key must not be in the table yet.
    void Insert(uint64_t key, uint32_t index);
    void Clear();
    size_t size() const { return size_; }

private:
    struct Slot {
        uint64_t key = 0;
        uint32_t index = kNone;  // kNone: an empty slot
    };
    size_t Home(uint64_t key) const;
    void Grow();

    std::vector<Slot> slots_;  // a power of two long, at most half full
    size_t size_ = 0;
};

}  // namespace platform
