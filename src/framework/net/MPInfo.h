#pragma once
// One message in or out: the command head and the body bytes.
#include <cstdint>
#include <vector>

namespace LumBasic::Net {

struct MPInfo {
    MPInfo() = default;
    // A body shorter than dataSize is logged and sent as no body.
    MPInfo(std::vector<uint8_t> data, int64_t dataSize, int mId, int sId, uint32_t nTime,
           uint32_t nIndex, uint64_t nTimeReceive);

    int mainId = 0;
    int subId = 0;
    uint32_t nTime = 0;   // seconds since 1970 UTC, where the sender sets it
    uint32_t nIndex = 0;  // per-session sequence number
    std::vector<uint8_t> data;
    int64_t dataSize = 0;       // body bytes in data (data may be longer)
    uint64_t nTimeReceive = 0;  // local receive time, seconds since 1970 UTC; not on the wire
};

}  // namespace LumBasic::Net
