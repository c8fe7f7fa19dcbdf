/*
 * Maps pair keys to record indices by linear probing. At least half the slots stay empty, which is
 * what ends a probe for a missing key.
 */
#include "platform/physics/PairKeyTable.h"

#include <algorithm>

namespace platform {

size_t PairKeyTable::Home(uint64_t key) const {
    // Fibonacci hashing: the two body ids of a key spread over the whole table.
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
}

uint32_t PairKeyTable::Find(uint64_t key) const {
    if (slots_.empty()) return kNone;
    for (size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
        const Slot& s = slots_[i];
        if (s.index == kNone) return kNone;
        if (s.key == key) return s.index;
    }
}

void PairKeyTable::Insert(uint64_t key, uint32_t index) {
    // Checked before placing: 64 slots take 32 keys, and the 33rd doubles the table.
    if (2 * (size_ + 1) > slots_.size()) Grow();
    size_t i = Home(key);
    while (slots_[i].index != kNone)
        i = (i + 1) & (slots_.size() - 1);
    slots_[i] = {key, index};
    ++size_;
}

void PairKeyTable::Clear() {
    if (size_ == 0) return;
    std::fill(slots_.begin(), slots_.end(), Slot{});
    size_ = 0;
}

void PairKeyTable::Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<size_t>(64, 2 * old.size()), Slot{});
    size_ = 0;
    // A key's home depends on the table length, so entries are inserted afresh, which also
    // recounts size_.
    for (const Slot& s : old)
        if (s.index != kNone) Insert(s.key, s.index);
}

}  // namespace platform
