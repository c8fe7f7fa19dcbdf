#include "platform/core/Utf8.h"

namespace platform {
namespace {

// Length of the well-formed sequence at `s[i]`, or 0 with `bad` set to the length of its
// maximal ill-formed prefix (at least 1).
size_t Sequence(std::string_view s, size_t i, size_t& bad) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) return 1;
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        if (b0 == 0xE0) lo = 0xA0;  // overlong
        if (b0 == 0xED) hi = 0x9F;  // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        if (b0 == 0xF0) lo = 0x90;  // overlong
        if (b0 == 0xF4) hi = 0x8F;  // past U+10FFFF
    } else {
        bad = 1;
        return 0;
    }
    for (size_t k = 1; k < n; ++k) {
        const bool ok = i + k < s.size() && byte(i + k) >= (k == 1 ? lo : 0x80) &&
                        byte(i + k) <= (k == 1 ? hi : 0xBF);
        if (!ok) {
            bad = k;
            return 0;
        }
    }
    return n;
}

}  // namespace

std::string ValidUtf8(std::string_view text, bool* changed) {
    std::string out;
    out.reserve(text.size());
    bool any = false;
    for (size_t i = 0; i < text.size();) {
        size_t bad = 0;
        if (size_t n = Sequence(text, i, bad)) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            out += "\xEF\xBF\xBD";
            i += bad;
            any = true;
        }
    }
    if (changed) *changed = any;
    return out;
}

}  // namespace platform
