#pragma once
// The entries of a network's unit list: each may back one live unit at a time.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/ad/ADType.h"

namespace LumBasic::AD {

// A string member, "" when absent or of another type.
inline std::string JsonText(const nlohmann::json& obj, const char* key) {
    auto it = obj.find(key);
    return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The first entry not in use whose id is `id` (any entry not in use when `id` is empty),
// marked used; null when there is none.
template <typename Entry>
Entry* TakeEntry(std::optional<std::vector<Entry>>& list, const std::string& id) {
    if (!list) return nullptr;
    for (auto& e : *list)
        if (!e.used && (id.empty() || e.adUnitId == id)) {
            e.used = true;
            return &e;
        }
    return nullptr;
}

// Frees the first entry whose id is `id`.
template <typename Entry>
void ReleaseEntry(std::optional<std::vector<Entry>>& list, const std::string& id) {
    if (!list) return;
    for (auto& e : *list)
        if (e.adUnitId == id) {
            e.used = false;
            return;
        }
}

// Reads one list of a unit-list resource; a missing key or a value that is not an array is
// no list, and entries that are not objects are skipped. `read` fills one entry from its
// object.
template <typename Entry, typename Read>
std::optional<std::vector<Entry>> ReadList(const nlohmann::json& doc, const char* key, Read read) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_array()) return std::nullopt;
    std::vector<Entry> out;
    for (auto& item : *it) {
        if (!item.is_object()) continue;
        Entry e;
        e.adUnitId = JsonText(item, "adUnitId");
        read(item, e);
        out.push_back(std::move(e));
    }
    return out;
}

// Unit id -> kind from the unit lists given in order (a later list wins for an id); lists
// that are none are skipped.
template <typename... Lists>
std::map<std::string, ADType> KindsOf(const std::pair<Lists*, ADType>&... lists) {
    std::map<std::string, ADType> kinds;
    auto add = [&](const auto& list, ADType type) {
        if (*list)
            for (auto& e : **list)
                kinds[e.adUnitId] = type;
    };
    (add(lists.first, lists.second), ...);
    return kinds;
}

inline ADType FindKind(const std::map<std::string, ADType>& kinds, const std::string& id) {
    auto it = kinds.find(id);
    return it == kinds.end() ? ADType::None : it->second;
}

}  // namespace LumBasic::AD
