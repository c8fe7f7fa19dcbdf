/*
 * Runs a table of texts through Digest::Md5Hex and compares the results with known digests in
 * lower-case hex. A failure names the text's length, which tells the cases around the block edge
 * apart.
 */
#include "platform/device/Digest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::Digest;

namespace {

// Covers the zero byte and the values above 127, which would expose code that stops at a
// terminator or mishandles signed chars. Three rounds make 768 bytes, exactly twelve 64-byte
// blocks before padding.
std::string Bytes0To255(int times) {
    std::string s;
    for (int t = 0; t < times; ++t)
        for (int b = 0; b < 256; ++b)
            s += static_cast<char>(b);
    return s;
}

// RFC 1321's test suite, then the lengths around the padding's block edge (55 bytes fit
// one block with their length, 56 need a second), a million bytes and every byte value.
TEST(DigestTest, Md5MatchesTheReferenceDigests) {
    struct Case {
        std::string text, md5;
    };
    // The loop keeps this temporary vector alive until it ends, so the references to its cases
    // stay valid.
    for (const Case& c : std::vector<Case>{
             {"", "d41d8cd98f00b204e9800998ecf8427e"},
             {"a", "0cc175b9c0f1b6a831c399e269772661"},
             {"abc", "900150983cd24fb0d6963f7d28e17f72"},
             {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
             {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
             {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
              "d174ab98d277d9f5a5611c2c9f419d9f"},
             {"1234567890123456789012345678901234567890"
              "1234567890123456789012345678901234567890",
              "57edf4a22be3c955ac49da2e2107b67a"},
             {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
             {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
             {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
             {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
             {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
             {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
             {Bytes0To255(3), "e6899eaaf06fd702f3ed3f988eb19362"},
         })
        EXPECT_EQ(Digest::Md5Hex(c.text), c.md5) << c.text.size() << " bytes";
}

}  // namespace
