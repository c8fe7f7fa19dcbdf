#include "framework/net/ByteSubstitution.h"

#include <algorithm>
#include <atomic>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace LumBasic::Net {

namespace {

std::atomic<ByteSubstitution::Width> g_cap{ByteSubstitution::Width::Vbmi};

// Eight bytes a round so that no lookup waits on the store before it. Kept scalar and
// aligned: GCC's vectorizer would assemble the bytes into vector registers by shifts,
// which is slower, and the tight loop ran a third slower in builds where it happened to
// cross a 32-byte boundary.
__attribute__((optimize("no-tree-vectorize"), aligned(64))) size_t Scalar(const uint8_t* from,
                                                                          uint8_t* to, size_t n,
                                                                          const uint8_t* map) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        for (int k = 0; k < 8; ++k)
            to[i + k] = map[from[i + k]];
    }
    return i;
}

#if defined(__x86_64__)
// 64 bytes at once: two 128-entry lookups (vpermi2b over the table's halves) and the
// byte's top bit choosing between them.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) size_t Vbmi(const uint8_t* from, uint8_t* to,
                                                                   size_t n, const uint8_t* map) {
    const __m512i t0 = _mm512_loadu_si512(map);
    const __m512i t1 = _mm512_loadu_si512(map + 64);
    const __m512i t2 = _mm512_loadu_si512(map + 128);
    const __m512i t3 = _mm512_loadu_si512(map + 192);
    size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        const __m512i x = _mm512_loadu_si512(from + i);
        const __m512i low = _mm512_permutex2var_epi8(t0, x, t1);
        const __m512i high = _mm512_permutex2var_epi8(t2, x, t3);
        _mm512_storeu_si512(to + i, _mm512_mask_blend_epi8(_mm512_movepi8_mask(x), low, high));
    }
    return i;
}
#endif

}  // namespace

bool ByteSubstitution::Has(Width width) {
    if (width == Width::Scalar) return true;
#if defined(__x86_64__)
    static const bool vbmi = (__builtin_cpu_init(), __builtin_cpu_supports("avx512bw") &&
                                                        __builtin_cpu_supports("avx512vbmi"));
    return vbmi;
#else
    return false;
#endif
}

void ByteSubstitution::UseAtMost(Width width) {
    g_cap.store(width, std::memory_order_relaxed);
}

size_t ByteSubstitution::SubstituteAt(Width width, const uint8_t* from, uint8_t* to, size_t n,
                                      const uint8_t* map) {
#if defined(__x86_64__)
    if (width == Width::Vbmi) return Vbmi(from, to, n, map);
#endif
    return Scalar(from, to, n, map);
}

void ByteSubstitution::Substitute(const uint8_t* from, uint8_t* to, size_t n, const uint8_t* map) {
    // Decided once: the processor does not change, and the cap only moves in measurements.
    static const Width widest = Has(Width::Vbmi) ? Width::Vbmi : Width::Scalar;
    const Width width = std::min(widest, g_cap.load(std::memory_order_relaxed));
    size_t i = SubstituteAt(width, from, to, n, map);
    if (width != Width::Scalar) i += Scalar(from + i, to + i, n - i, map);
    for (; i < n; ++i)
        to[i] = map[from[i]];
}

// With SSE2 (every x86-64) sixteen bytes are summed per instruction, so the sum costs a
// small fraction of the substitution beside it.
uint8_t ByteSubstitution::Sum(const uint8_t* bytes, size_t n) {
    uint32_t sum = 0;
    size_t i = 0;
#if defined(__SSE2__)
    __m128i acc = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        acc = _mm_add_epi64(acc, _mm_sad_epu8(v, _mm_setzero_si128()));
    }
    sum = static_cast<uint32_t>(_mm_cvtsi128_si32(acc) +
                                _mm_cvtsi128_si32(_mm_unpackhi_epi64(acc, acc)));
#endif
    for (; i < n; ++i)
        sum += bytes[i];
    return static_cast<uint8_t>(sum);
}

}  // namespace LumBasic::Net
