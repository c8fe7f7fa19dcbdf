/*
 * Holds the numbers that identify gateway commands, the one-byte codes for results and close
 * reasons, and a plain record for a gateway's address. The records in GatewayRecords.h use the two
 * enums as fields, so a changed value or underlying type changes what those records carry.
 */
#pragma once
// Commands and result codes of the gateway servers.
#include <cstdint>
#include <string>

namespace LumBasic::Net {

struct GatewayMessage {
    // The numbering has gaps, such as 405 to 407, so take a value from here and do not derive it
    // from its neighbour.
    static constexpr int MDM_KN_COMMAND = 0;
    static constexpr int SUB_KN_DETECT_SOCKET = 1;
    static constexpr int SUB_KN_VALIDATE_SOCKET = 2;
    static constexpr int MDM_GW_GatewayServer = 300;
    static constexpr int SUB_GW_C_Register2 = 302;
    static constexpr int SUB_GW_C_HeartGateway2 = 304;
    static constexpr int SUB_GW_S_ResultBind3 = 401;
    static constexpr int SUB_GW_S_ResultBind2 = 402;
    static constexpr int SUB_GW_S_ResultRegister3 = 403;
    static constexpr int SUB_GW_S_ResultRegister2 = 404;
    static constexpr int SUB_GW_S_CloseConnect3 = 408;
    static constexpr int SUB_GW_S_CloseConnect2 = 409;
    static constexpr int SUB_GW_S_HeartGateway2 = 410;
};

// Success is zero and also the default in the result records, so a record that was never filled in
// reads as success.
enum class GatewayErrorType : uint8_t {
    GatewayErrorType_Success = 0,
    GatewayErrorType_IsGateway = 1,
    GatewayErrorType_NotGateway = 2,
    GatewayErrorType_Virtual = 3,
    GatewayErrorType_NotVirtual = 4,
    GatewayErrorType_ExistSocket = 5,
    GatewayErrorType_UnExistSocket = 6,
    GatewayErrorType_ExistID = 7,
    GatewayErrorType_ConnectFull = 8,
    GatewayErrorType_Active = 9,
    GatewayErrorType_UnActive = 10,
    GatewayErrorType_Disconnect = 11,
    GatewayErrorType_IndexError = 12,
    GatewayErrorType_SizeError = 13,
    GatewayErrorType_ConnectFail = 14,
    GatewayErrorType_OutLimit = 15,
    GatewayErrorType_SendFail = 16,
    GatewayErrorType_IPUnsame = 17,
    GatewayErrorType_OtherException = 18,
};

// Zero is a real reason here; no value stands for "none given".
enum class CloseConnectReason : uint8_t {
    CloseConnectReason_ServerClose = 0,
    CloseConnectReason_ServerDisconnect = 1,
    CloseConnectReason_ClientClose = 2,
    CloseConnectReason_OtherException = 3,
};

// Nothing here validates the members; id and port stay zero and the address empty until filled in.
struct GatewayAddress {
    uint16_t nID = 0;
    std::string strAddress;  // numeric IP address
    uint16_t nPort = 0;
};

}  // namespace LumBasic::Net
