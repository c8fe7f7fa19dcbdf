#pragma once
// Lookup of an enumeration member by the name its table gives it.
#include <cstddef>
#include <cstring>

namespace Korvo::Rondafel {

// The index of `name` in `names` (null entries never match); -1 when absent.
template <size_t N>
int FindName(const char* const (&names)[N], const char* name) {
    if (!name) return -1;
    for (size_t i = 0; i < N; ++i)
        if (names[i] && std::strcmp(names[i], name) == 0) return static_cast<int>(i);
    return -1;
}

}  // namespace Korvo::Rondafel
