/*
 * Builds a message from its parts and checks the stated size against data, since body has been
 * moved from; a size that is negative or too large becomes 0.
 */
#include "framework/net/MPInfo.h"

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"

namespace LumBasic::Net {

MPInfo::MPInfo(std::vector<uint8_t> body, int64_t size, int mId, int sId, uint32_t time,
               uint32_t index, uint64_t timeReceive)
    : mainId(mId),
      subId(sId),
      nTime(time),
      nIndex(index),
      data(std::move(body)),
      dataSize(size),
      nTimeReceive(timeReceive) {
    if (dataSize < 0 || static_cast<uint64_t>(dataSize) > data.size()) {
        XDebug::LogError("dataSize!=0:" + std::to_string(dataSize), LogHelper::Net);
        dataSize = 0;
    }
}

}  // namespace LumBasic::Net
