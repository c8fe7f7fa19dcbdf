/*
 * Checks that Singletion builds its object on the first Instance call and returns the same one
 * afterwards.
 */
#include "framework/common/Singletion.h"

#include <gtest/gtest.h>

using LumBasic::Common::Singletion;

namespace {

class Counter : public Singletion<Counter> {
    // Lets the base call the private constructor.
    friend class Singletion<Counter>;

public:
    void Init() override { ++inits; }
    int inits = 0;
    static inline int constructed = 0;

private:
    Counter() { ++constructed; }
};

}  // namespace

TEST(Singletion, CreatesOnceOnFirstUseAndCallsInitOnce) {
    // Holds only while nothing earlier in the process has used Counter.
    EXPECT_EQ(Counter::constructed, 0);
    Counter& a = Counter::Instance();
    Counter& b = Counter::Instance();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(Counter::constructed, 1);
    EXPECT_EQ(a.inits, 1);
}
