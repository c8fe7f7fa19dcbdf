/*
 * Adds three shifted fields into one id; the counter wraps from 65535 to 0 and carries nothing
 * upward.
 */
#include "framework/net/IdGenerater.h"

#include "framework/net/TimeHelper.h"

namespace LumBasic::Net {

int64_t IdGenerater::GenerateId() {
    ++value;
    const uint64_t id = (static_cast<uint64_t>(AppId) << 48) +
                        (static_cast<uint64_t>(TimeHelper::Now(TimeHelper::S2T)) << 16) + value;
    return static_cast<int64_t>(id);
}

}  // namespace LumBasic::Net
