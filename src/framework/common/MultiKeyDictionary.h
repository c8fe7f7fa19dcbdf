#pragma once
// A two-level dictionary T1 -> (T2 -> T3); indexing the first level makes the inner
// dictionary on demand.
#include <unordered_map>

namespace LumBasic::Common {

template <typename T1, typename T2, typename T3>
class MultiKeyDictionary : public std::unordered_map<T1, std::unordered_map<T2, T3>> {
public:
    // Never creates an inner dictionary.
    bool ContainsKey(const T1& key1, const T2& key2) const {
        auto it = this->find(key1);
        return it != this->end() && it->second.count(key2) != 0;
    }
};

}  // namespace LumBasic::Common
