#pragma once
// Channel ids: application id in the top 16 bits, the second of creation below it, and a
// 16-bit counter at the bottom.
#include <cstdint>

namespace LumBasic::Net {

class IdGenerater {
public:
    static inline int64_t AppId = 0;

    static int64_t GenerateId();
    static int64_t GetAppIdFromId(int64_t id) { return id >> 48; }

private:
    static inline uint16_t value = 0;
};

}  // namespace LumBasic::Net
