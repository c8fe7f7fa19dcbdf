/*
 * Keeps one table of callbacks per socket type, keyed by main id and sub id combined, and calls
 * the matching one for a received message. Registering fills a slot, unregistering empties it, and
 * MessageDispatch treats an empty slot like a missing one. A message also updates the last packet
 * time, whether or not a callback is found.
 */
#include "framework/net/MessageDispatchCenter.h"

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"

namespace LumBasic::Net {

void MessageDispatchCenter::RegisterRequest(int mainId, int subId, enSocketType socketType,
                                            MessageHandler callBack) {
    auto& table = m_dirRequest_PacketBase[socketType];
    auto& slot = table[Key(mainId, subId)];
    if (slot) {
        XDebug::LogFormat(LogHelper::Net, "消息注册了多次回调:{0},{1},{2}", mainId, subId,
                          callBack.Name());
    }
    // A second registration for the same ids replaces the first callback rather than adding to it.
    slot = std::move(callBack);
}

void MessageDispatchCenter::UnRegisterRequest(int mainId, int subId, enSocketType socketType,
                                              const MessageHandler& callBack) {
    auto table = m_dirRequest_PacketBase.find(socketType);
    if (table == m_dirRequest_PacketBase.end()) return;
    auto slot = table->second.find(Key(mainId, subId));
    // Only an equal callback is removed, so a late unregister cannot take out the one that
    // replaced it.
    if (slot != table->second.end() && slot->second == callBack) slot->second = MessageHandler();
}

void MessageDispatchCenter::MessageDispatch(const MPInfo* info, enSocketType type) {
    if (!info) {
        XDebug::Log("MessageDispatch:" + std::to_string(static_cast<int>(type)), LogHelper::Net);
        return;
    }
    _lastPacketTimestamp = static_cast<int64_t>(info->nTimeReceive);
    const MessageHandler* handler = nullptr;
    // Looked up with find rather than operator[], so that an unknown type or id adds no empty
    // table or slot.
    if (auto table = m_dirRequest_PacketBase.find(type); table != m_dirRequest_PacketBase.end()) {
        auto slot = table->second.find(Key(info->mainId, info->subId));
        if (slot != table->second.end() && slot->second) handler = &slot->second;
    }
    if (!handler) {
        XDebug::LogFormat(LogHelper::Net,
                          "MessageDispatch(NoRegister): {0}: mainID: {1} | subId:{2} | index:{3}",
                          static_cast<int>(type), info->mainId, info->subId, info->nIndex);
        return;
    }
    XDebug::LogFormat(LogHelper::Net,
                      "MessageDispatch(Register): {0}: mainID: {1} | subId:{2} | index:{3}",
                      static_cast<int>(type), info->mainId, info->subId, info->nIndex);
    // A copy: the handler may unregister itself while it runs.
    const MessageHandler call = *handler;
    // data may be longer than the body, so only dataSize bytes are passed.
    call(std::span<const uint8_t>(info->data.data(), static_cast<size_t>(info->dataSize)));
}

}  // namespace LumBasic::Net
