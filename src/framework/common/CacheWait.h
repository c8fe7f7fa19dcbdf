#pragma once
// A pause of a number of frames in the load queue, so a loading sequence can yield frames
// between heavy items. An entry of N frames completes on the N-th update after it started.
#include "framework/common/CacheBase.h"

namespace LumBasic::Common {

class CacheWait : public CacheBase {
public:
    CacheWait(std::string key, int frame) : CacheBase(std::move(key)), _frame(frame) {}

    bool IsDone() override { return ++curframe >= _frame; }
    int UnloadWait() override { return _frame; }

private:
    int _frame;
    int curframe = 0;
};

}  // namespace LumBasic::Common
