/*
 * Times the span from Record to End into a ring of ten samples and keeps their mean.
 */
#include "framework/net/MutilSessionConnect.h"

#include <numeric>

#include "framework/net/AChannel.h"
#include "framework/net/TimeHelper.h"

namespace LumBasic::Net {

void NetSpeed::Record() {
    start = TimeHelper::Now();
}

void NetSpeed::End() {
    delayArr[curIndex] = TimeHelper::Now() - start;
    curCount = std::min(curCount + 1, Samples);
    curIndex = (curIndex + 1) % Samples;
    // Until the ring is full only the first curCount slots count: 30 and 50 give 40.
    delay = std::accumulate(delayArr.begin(), delayArr.begin() + curCount, int64_t{0}) / curCount;
}

int64_t MutilSessionConnect::ChannelId() const {
    return channel ? channel->Id() : 0;
}

}  // namespace LumBasic::Net
