/*
 * Each record derives from VPacketBase and names its members in Fields, one Field call apiece. The
 * order of those calls is the order in which the base is handed the members, so it must stay in
 * step with what the other end expects. A new member also needs its own Field call, or the base is
 * never given it.
 */
#pragma once
// The gateway command records, each in its default encoding.
#include <cstdint>

#include "framework/net/GatewayMessage.h"
#include "framework/net/VPacketBase.h"

namespace LumBasic::Net {

class ClientConnectKey : public VPacketBase {
public:
    ClientConnectKey() = default;
    ClientConnectKey(uint32_t gateway3, uint32_t client, uint16_t gatewayId)
        : nIDSocketGateway3(gateway3), nIDSocketClient(client), nIDGateway3(gatewayId) {}
    // The chain assigns from right to left, through the 16-bit member first. That suits zero, but
    // a value such as 65536 would be cut to 0 before it reached the 32-bit ones. Declaring Reset
    // here hides the base's overloads, which the using line brings back.
    void Reset() { nIDSocketGateway3 = nIDSocketClient = nIDGateway3 = 0; }
    using VPacketBase::Reset;

    uint32_t nIDSocketGateway3 = 0;
    uint32_t nIDSocketClient = 0;
    uint16_t nIDGateway3 = 0;

protected:
    void Fields() override {
        Field(nIDSocketGateway3);
        Field(nIDSocketClient);
        Field(nIDGateway3);
    }
};

class CMD_GW_C_Register2 : public VPacketBase {
public:
    ClientConnectKey nKey;

protected:
    // The key is passed as one nested record, so a change to its field list also changes this
    // command.
    void Fields() override { Field(nKey); }
};

class CMD_GW_S_ResultBind3 : public VPacketBase {
public:
    GatewayErrorType eError = GatewayErrorType::GatewayErrorType_Success;
    uint32_t nIDSocketGateway3 = 0;
    uint32_t nIDSocketClient = 0;

protected:
    // The result comes first, then the two socket ids in the same order as in ClientConnectKey,
    // but without its 16-bit gateway id.
    void Fields() override {
        Field(eError);
        Field(nIDSocketGateway3);
        Field(nIDSocketClient);
    }
};

class CMD_GW_S_ResultBind2 : public VPacketBase {
public:
    GatewayErrorType eError = GatewayErrorType::GatewayErrorType_Success;

protected:
    void Fields() override { Field(eError); }
};

class CMD_GW_S_ResultRegister3 : public VPacketBase {
public:
    GatewayErrorType eResult = GatewayErrorType::GatewayErrorType_Success;

protected:
    void Fields() override { Field(eResult); }
};

class CMD_GW_S_ResultRegister2 : public VPacketBase {
public:
    GatewayErrorType eResult = GatewayErrorType::GatewayErrorType_Success;

protected:
    void Fields() override { Field(eResult); }
};

class CMD_GW_S_CloseConnect3 : public VPacketBase {
public:
    CloseConnectReason eReason = CloseConnectReason::CloseConnectReason_ServerClose;

protected:
    void Fields() override { Field(eReason); }
};

class CMD_GW_S_CloseConnect2 : public VPacketBase {
public:
    // Starts as ServerClose, so the default cannot be told from a reason that was really set to
    // it.
    CloseConnectReason eReason = CloseConnectReason::CloseConnectReason_ServerClose;

protected:
    void Fields() override { Field(eReason); }
};

}  // namespace LumBasic::Net
