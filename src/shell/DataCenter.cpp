/*
 * Takes entries out of the store; Remove notifies listeners, Clear does not.
 */
#include "shell/DataCenter.h"

namespace Korvo::Core {

void DataCenter::Remove(const std::string& key) {
    auto it = datapool.find(key);
    if (it == datapool.end()) return;
    // Moved out first, so listeners still get the value after its entry is erased.
    std::any old = std::move(it->second);
    datapool.erase(it);
    onChange.Invoke(key, old, ChangeType::Remove);
}

void DataCenter::Clear() {
    datapool.clear();
    onChange.Clear();
}

}  // namespace Korvo::Core
