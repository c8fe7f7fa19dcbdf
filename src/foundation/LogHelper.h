#pragma once
#include <cstdint>

class LogHelper {
public:
    static constexpr uint32_t NOLOG = 0;
    static constexpr uint32_t TVQ = 1;
    static constexpr uint32_t RWK = 2;
    static constexpr uint32_t RWJ = 3;
    static constexpr uint32_t Net = 0x10000;
    static constexpr uint32_t CLIENT_HOT = 0x20000;
    static constexpr uint32_t SYS = 0x40000;
    static constexpr uint32_t ALLLOG = 0xFFFFFFFFu;
    // Audio and data errors log under the highest bit, which has no name of its own.
    static constexpr uint32_t HIGHBIT = 0x80000000u;

    static void Init();
    static void OnGameOver();
};
