#pragma once
// The byte substitution agreed with the statistics service: a permutation of the 256
// byte values for outgoing bodies and its inverse for incoming ones, kept in content.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Korvo::DataNet {

struct ByteMap {
    std::array<uint8_t, 256> send{};
    std::array<uint8_t, 256> recv{};

    // Reads {"send": [256 values], "recv": [256 values]}; refuses anything that is not a
    // permutation with its inverse, with the reason in `error`.
    static std::optional<ByteMap> Load(const std::filesystem::path& file, std::string& error);
    static std::filesystem::path DefaultFile();

    static void Apply(const std::array<uint8_t, 256>& table, std::vector<uint8_t>& bytes) {
        for (uint8_t& b : bytes)
            b = table[b];
    }
};

}  // namespace Korvo::DataNet
