#pragma once
// Routes each received body to the callback registered for its socket type, main id and
// sub id.
#include <cstdint>
#include <unordered_map>

#include "framework/net/IMessageDispatch.h"

namespace LumBasic::Net {

class MessageDispatchCenter : public IMessageDispatch {
public:
    static constexpr int MAIN_ID_MULT = 100000;

    void RegisterRequest(int mainId, int subId, enSocketType socketType,
                         MessageHandler callBack) override;
    void UnRegisterRequest(int mainId, int subId, enSocketType socketType,
                           const MessageHandler& callBack) override;
    void MessageDispatch(const MPInfo* info, enSocketType type) override;
    void Clear() override { m_dirRequest_PacketBase.clear(); }

    int64_t LastPacketTimestamp() const { return _lastPacketTimestamp; }

    // mainId * MAIN_ID_MULT + subId, wide enough for every pair of 16-bit ids a peer can
    // send (65535 * 100000 does not fit an int).
    static int64_t Key(int mainId, int subId) {
        return static_cast<int64_t>(mainId) * MAIN_ID_MULT + subId;
    }

private:
    std::unordered_map<enSocketType, std::unordered_map<int64_t, MessageHandler>>
        m_dirRequest_PacketBase;
    int64_t _lastPacketTimestamp = 0;
};

}  // namespace LumBasic::Net
