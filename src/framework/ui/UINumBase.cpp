/*
 * Splits a number by repeated division, last digit first, then reverses: 305 yields 5, 0, 3 and
 * returns [3, 0, 5].
 */
#include "framework/ui/UINumBase.h"

#include <algorithm>

namespace LumBasic::UI {

std::vector<int> UINumBase::splitNum(long long num) {
    std::vector<int> digits;
    do {
        digits.push_back(static_cast<int>(num % 10));
        num /= 10;
    } while (num > 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

}  // namespace LumBasic::UI
