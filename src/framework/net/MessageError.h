#pragma once
// Error codes of the network stack, used besides the platform's socket error numbers.
namespace LumBasic::Net {

struct MessageError {
    static constexpr int RemoteShut = 200000;
    static constexpr int DataParser = 200001;
    static constexpr int TimeOut = 200001;
    static constexpr int HeartTimeOut = 200002;
    // The peer did not read what was sent to it fast enough.
    static constexpr int SendQueueFull = 200003;
    static constexpr int GatewayClose_RegisterFail3 = 300000;
    static constexpr int GatewayClose_RegisterFail2 = 300001;
    static constexpr int GatewayClose_ServerClose3 = 300002;
    static constexpr int GatewayClose_ServerDisconnect3 = 300003;
    static constexpr int GatewayClose_ClientClose3 = 300004;
    static constexpr int GatewayClose_OtherException = 300005;
    static constexpr int GatewayClose_RegisterTimeOut = 300006;
};

}  // namespace LumBasic::Net
