#pragma once
// A component that shows a whole number; the displays draw it from digit sprites.
#include <vector>

#include "platform/core/Component.h"

namespace LumBasic::UI {

class UINumBase : public platform::Component {
public:
    virtual long long Value() const { return value_; }
    virtual void set_Value(long long v) { value_ = v; }

    // The decimal digits, most significant first; 0 gives [0]. Callers pass numbers of 0
    // or more.
    static std::vector<int> splitNum(long long num);

private:
    long long value_ = 0;
};

}  // namespace LumBasic::UI
