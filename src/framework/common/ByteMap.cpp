/*
 * Loads a byte substitution from JSON and proves it reversible before handing it out. ReadTable
 * checks each table on its own, then Load checks the two against each other; the first failure
 * ends the load with a reason in `error` and no map.
 */
#include "framework/common/ByteMap.h"

#include <fstream>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "platform/assets/Content.h"

namespace LumBasic::Common {

namespace {

bool ReadTable(const nlohmann::json& doc, const char* name, std::array<uint8_t, 256>& table,
               std::string& error) {
    auto it = doc.find(name);
    if (it == doc.end() || !it->is_array() || it->size() != 256) {
        error = std::string("\"") + name + "\" must be an array of 256 byte values";
        return false;
    }
    // 256 entries in range without a repeat must use each byte value exactly once, which makes the
    // table a permutation. On failure the table is left partly filled, and Load discards it.
    std::array<bool, 256> seen{};
    for (size_t i = 0; i < 256; ++i) {
        const auto& v = (*it)[i];
        if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 255) {
            error = std::string("\"") + name + "\"[" + std::to_string(i) + "] is not a byte value";
            return false;
        }
        table[i] = static_cast<uint8_t>(v.get<int>());
        if (seen[table[i]]) {
            error = std::string("\"") + name + "\" repeats the value " + std::to_string(table[i]);
            return false;
        }
        seen[table[i]] = true;
    }
    return true;
}

}  // namespace

std::optional<ByteMap> ByteMap::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    // With exceptions turned off, a syntax error yields a discarded value, so the object test
    // below catches it too.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object()) {
        error = file.string() + " is not a JSON object";
        return std::nullopt;
    }
    ByteMap map;
    if (!ReadTable(doc, "send", map.send, error) || !ReadTable(doc, "recv", map.recv, error)) {
        error = file.string() + ": " + error;
        return std::nullopt;
    }
    for (int b = 0; b < 256; ++b) {
        // If send[3] is 7, recv[7] must be 3. One direction is enough, since both tables are
        // already known to be permutations.
        if (map.recv[map.send[b]] != b) {
            error =
                file.string() + ": \"recv\" is not the inverse of \"send\" at " + std::to_string(b);
            return std::nullopt;
        }
    }
    return map;
}

std::filesystem::path ByteMap::ContentFile(const std::string& name) {
    auto file = platform::Content::Resolve(name, {".json"});
    // An unresolved name still yields a path, so Load can name the file it could not read.
    return file ? *file : std::filesystem::path(name + ".json");
}

std::string ByteMap::Fingerprint() const {
    uint32_t hash = 2166136261u;  // FNV-1a
    // Only `send` is hashed, because in a loaded map it fully determines `recv`.
    for (uint8_t b : send)
        hash = (hash ^ b) * 16777619u;
    return fmt::format("{:08x}", hash);
}

}  // namespace LumBasic::Common
