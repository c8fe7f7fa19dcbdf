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

private:
    std::unordered_map<enSocketType, std::unordered_map<int, MessageHandler>>
        m_dirRequest_PacketBase;
    int64_t _lastPacketTimestamp = 0;
};

}  // namespace LumBasic::Net
