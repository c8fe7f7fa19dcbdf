#pragma once
// Sizes and flags of the gateway frame, shared by every layer of the network stack.
namespace LumBasic::Net {

struct Define {
    static constexpr int PACKET_TCP_INFO = 4;      // frame head
    static constexpr int PACKET_TCP_COMMAND = 12;  // command head of the envelope
    static constexpr int PACKET_TCP_HEAD = 16;
    static constexpr int SOCKET_TCP_BUFFER = 16384;
    static constexpr int SOCKET_TCP_PACKET = 16364;  // largest body a record is written into
    static constexpr int DK_MAPPED = 1;
    static constexpr int DK_ENCRYPT = 2;
    static constexpr int DK_COMPRESS = 4;
    static constexpr int MDM_CS_Platform = 400;
    static constexpr int SUB_CS_C_HeartLogic = 1;
    static constexpr int SUB_CS_S_HeartLogic = 1;
    // The frame length is 16 bits and includes the 4-byte head.
    static constexpr int MaxFrameBody = 65535 - PACKET_TCP_INFO;
};

}  // namespace LumBasic::Net
