#pragma once
// Hands received messages on once and in the order of their sequence indexes: repeats are
// dropped, messages ahead of their turn wait until the gap is filled.
#include <cstdint>
#include <functional>
#include <map>

#include "framework/net/MPInfo.h"

namespace LumBasic::Net {

class InOrderReceiver {
public:
    void Reset() {
        m_nIndexReceive = 0;
        mpInfoCache.clear();
    }
    // An error thrown by deliver is logged and ends this run; the messages still cached
    // wait for the next arrival.
    void Receive(MPInfo message, const std::function<void(MPInfo&)>& deliver);

    uint32_t NextIndex() const { return m_nIndexReceive; }

private:
    uint32_t m_nIndexReceive = 0;
    std::map<uint32_t, MPInfo> mpInfoCache;
};

}  // namespace LumBasic::Net
