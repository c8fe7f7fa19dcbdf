#include <gtest/gtest.h>

#include <vector>

#include "framework/net/MessageDispatchCenter.h"

using namespace LumBasic::Net;

namespace {

MPInfo Message(int mainId, int subId) {
    return MPInfo({}, 0, mainId, subId, 0, 0, 0);
}

}  // namespace

// Ids are 16 bits on the wire: every pair up to 65535 has a key of its own and reaches
// only its own handler (under UBSan, a key computed in int overflows from main id 21475).
TEST(MessageDispatchCenter, EveryPairOfSixteenBitIdsHasItsOwnKey) {
    struct Pair {
        int mainId, subId;
    };
    const std::vector<Pair> pairs = {{65535, 65535}, {65535, 0}, {21475, 1},
                                     {21474, 65535}, {0, 65535}, {1, 0}};
    MessageDispatchCenter center;
    std::vector<int> calls(pairs.size(), 0);
    for (size_t i = 0; i < pairs.size(); ++i)
        center.RegisterRequest(
            pairs[i].mainId, pairs[i].subId, enSocketType::Login,
            MessageHandler(&calls, &pairs[i], [&calls, i](auto) { ++calls[i]; }));
    for (size_t i = 0; i < pairs.size(); ++i) {
        MPInfo m = Message(pairs[i].mainId, pairs[i].subId);
        center.MessageDispatch(&m, enSocketType::Login);
    }
    EXPECT_EQ(calls, std::vector<int>(pairs.size(), 1));
    EXPECT_EQ(MessageDispatchCenter::Key(65535, 65535), 6553565535LL);
}
