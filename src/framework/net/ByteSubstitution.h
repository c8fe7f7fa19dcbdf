#pragma once
// The gateway frames' byte substitution: every byte replaced through a 256-entry table,
// 64 bytes at once where the processor has AVX-512 VBMI, else eight a round, and the
// sum of the plain bytes that goes with it, taken in the same pass.
#include <cstddef>
#include <cstdint>

namespace LumBasic::Net {

class ByteSubstitution {
public:
    // Plain: plain C++, what processors other than x86-64 run. Scalar: the same lookups
    // with SSE2 sums (every x86-64). Vbmi: AVX-512 VBMI.
    enum class Width { Plain, Scalar, Vbmi };
    // The side of a substitution that holds the plain bytes: the input when mapping, the
    // output when restoring.
    enum class PlainSide { Input, Output };

    // A table as the paths read it: its 256 entries, and each entry shifted into the high
    // byte of a pair, so that two looked-up bytes are joined by one OR and stored as one.
    struct Table {
        Table() = default;
        explicit Table(const uint8_t* map);
        uint8_t bytes[256] = {};
        uint16_t high[256] = {};
    };

    // Substitutes `from` into `to` (the same buffer or another) with the widest path this
    // processor has, at most the one UseAtMost allows, and returns the sum of the plain
    // side's bytes, mod 256.
    static uint8_t SubstituteAndSum(PlainSide plain, const uint8_t* from, uint8_t* to, size_t n,
                                    const Table& table);
    // One path's substitution alone; it returns the count it did (whole blocks of its
    // width), the caller does the rest. Only call a path that Has() says the processor runs.
    static size_t SubstituteAt(Width width, const uint8_t* from, uint8_t* to, size_t n,
                               const Table& table);
    static bool Has(Width width);
    // Caps the width SubstituteAndSum uses, so the narrower paths can be measured and
    // tested on a processor that has the wide one. Process-wide.
    static void UseAtMost(Width width);

    // The sum of the bytes, mod 256.
    static uint8_t Sum(const uint8_t* bytes, size_t n);
};

}  // namespace LumBasic::Net
