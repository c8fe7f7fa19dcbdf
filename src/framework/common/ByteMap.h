#pragma once
// A byte substitution agreed with a peer (the statistics service, the gateway servers): a
// permutation of the 256 byte values for outgoing bytes and its inverse for incoming
// ones, kept in a content file.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace LumBasic::Common {

struct ByteMap {
    std::array<uint8_t, 256> send{};
    std::array<uint8_t, 256> recv{};

    // Reads {"send": [256 values], "recv": [256 values]}; refuses anything that is not a
    // permutation with its inverse, with the reason in `error`.
    static std::optional<ByteMap> Load(const std::filesystem::path& file, std::string& error);
    // The content file of that name ("DataNet/ByteMap"), found in the content roots.
    static std::filesystem::path ContentFile(const std::string& name);

    // Eight hex digits that tell two tables apart in a log.
    std::string Fingerprint() const;

    static void Apply(const std::array<uint8_t, 256>& table, std::vector<uint8_t>& bytes) {
        for (uint8_t& b : bytes)
            b = table[b];
    }
};

}  // namespace LumBasic::Common
