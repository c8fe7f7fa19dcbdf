/*
 * Interface between a session and the code that handles its messages: callbacks are filed under
 * main id, sub id and socket type, and a received message goes to the matching one.
 */
#pragma once
#include "framework/net/MPInfo.h"
#include "framework/net/MessageHandler.h"
#include "framework/net/Session.h"

namespace LumBasic::Net {

class IMessageDispatch {
public:
    virtual ~IMessageDispatch() = default;
    virtual void RegisterRequest(int mainId, int subId, enSocketType socketType,
                                 MessageHandler callBack) = 0;
    virtual void UnRegisterRequest(int mainId, int subId, enSocketType socketType,
                                   const MessageHandler& callBack) = 0;
    virtual void MessageDispatch(const MPInfo* info, enSocketType type) = 0;
    virtual void Clear() = 0;
};

}  // namespace LumBasic::Net
