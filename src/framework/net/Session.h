/*
 * Base of the connections: it fixes which server a session belongs to, holds the packer that turns
 * messages into bytes, and leaves connecting, sending and closing to the derived class. Errors go
 * out through one event that carries the session itself, so one handler can serve several
 * sessions.
 */
#pragma once
// One logical connection to a server, keyed in the net manager by its socket type.
#include <any>
#include <memory>

#include "framework/net/MPInfo.h"
#include "framework/net/MessagePacker.h"
#include "platform/core/Event.h"

namespace LumBasic::Net {

class AService;

enum class enSocketType { Login = 0, Game = 1 };

struct PlatformMessage {
    static constexpr int MDM_CS_Platform = 400;
    // The client's and the server's heartbeat share the number 1; only the direction tells them
    // apart.
    static constexpr int SUB_CS_C_HeartLogic = 1;
    static constexpr int SUB_CS_C_MessageError = 4;
    static constexpr int SUB_CS_S_HeartLogic = 1;
};

class Session {
public:
    Session(enSocketType type, AService& service) : scocketType(type), service(&service) {}
    virtual ~Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    enSocketType ScocketType() const { return scocketType; }
    AService& Service() const { return *service; }

    virtual bool IsConnect() const = 0;
    virtual void Send(MPInfo info) = 0;
    virtual void Close() = 0;
    virtual void OnUpdate() {}
    virtual void SetAddress(const std::any& address) = 0;

    platform::Event<Session&, int> ErrorCallback;

protected:
    void OnError(int e) { ErrorCallback.Invoke(*this, e); }

    MessagePacker messagePacker;

private:
    enSocketType scocketType;
    AService* service;
};

}  // namespace LumBasic::Net
