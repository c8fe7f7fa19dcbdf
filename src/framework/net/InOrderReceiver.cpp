/*
 * Sorts arrivals into three cases: already handed on or cached, which is dropped; early, which is
 * cached; and due, which is delivered with the cached run behind it.
 */
#include "framework/net/InOrderReceiver.h"

#include <exception>
#include <string>

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"

namespace LumBasic::Net {

void InOrderReceiver::Receive(MPInfo message, const std::function<void(MPInfo&)>& deliver) {
    if (message.nIndex < m_nIndexReceive || mpInfoCache.count(message.nIndex)) return;
    if (message.nIndex != m_nIndexReceive) {
        mpInfoCache.emplace(message.nIndex, std::move(message));
        return;
    }
    try {
        // Counted first, so a message whose handler throws is not repeated. With 4 and 5 cached, 3
        // delivers all three and leaves 6 due.
        ++m_nIndexReceive;
        deliver(message);
        for (auto next = mpInfoCache.find(m_nIndexReceive); next != mpInfoCache.end();
             next = mpInfoCache.find(m_nIndexReceive)) {
            MPInfo cached = std::move(next->second);
            mpInfoCache.erase(next);
            ++m_nIndexReceive;
            deliver(cached);
        }
    } catch (const std::exception& e) {
        XDebug::LogError(std::string("MessageDispatch error: ") + e.what(), LogHelper::Net);
    }
}

}  // namespace LumBasic::Net
