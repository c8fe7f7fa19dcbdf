#pragma once
// One gateway connection of a MutilSession, with its loss and delay statistics.
#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>

#include "framework/net/MPInfo.h"
#include "platform/net/DnsEndPoint.h"

namespace LumBasic::Net {

class AChannel;

struct NetLost {
    int64_t allSendCount = 10;
    int64_t allCloseCount = 0;
    float Rate() const { return static_cast<float>(allCloseCount) / allSendCount; }
    void AddSend() { ++allSendCount; }
    void AddLost() { ++allCloseCount; }
    void Reset() { *this = NetLost{}; }
};

struct NetSpeed {
    static constexpr int Samples = 10;
    int64_t delay = std::numeric_limits<int64_t>::max();  // mean of the samples, ms
    std::array<int64_t, Samples> delayArr{};
    int curCount = 0;
    int curIndex = 0;
    int64_t start = 0;
    void Record();
    void End();
    void Reset() { *this = NetSpeed{}; }
};

struct MutilSessionConnect {
    int64_t ChannelId() const;
    bool IsConnect() const { return channel != nullptr; }

    uint16_t id = 0;  // the gateway's nID
    float heart = 0;
    float heartTimer_rc = std::numeric_limits<float>::max();
    float connectTimer = 0;
    float reconnectTimer = 0;
    NetLost netLost;
    NetSpeed netSpeed;
    std::shared_ptr<AChannel> channel;
    platform::DnsEndPoint address;
    std::deque<MPInfo> infoQueue;  // waiting for this connection's registration
    bool registered = false;
    int errorToken = 0;
    int readToken = 0;
};

}  // namespace LumBasic::Net
