/*
 * Hands out class ids in sequence and uses them as row and column of a growing table of remembered
 * answers, where a missing row or cell reads as -1, not known.
 */
#include "platform/core/TypeIds.h"

#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {
namespace {
// Only the main thread creates and queries components.
std::unordered_map<std::type_index, int>& Ids() {
    static std::unordered_map<std::type_index, int> ids;
    return ids;
}
// answers[target][dynamicType]
std::vector<std::vector<int8_t>>& Answers() {
    static std::vector<std::vector<int8_t>> answers;
    return answers;
}
}  // namespace

int TypeIds::Of(const std::type_info& type) {
    // The size before insertion is the new id; a class already present keeps its own.
    auto [it, added] = Ids().try_emplace(std::type_index(type), static_cast<int>(Ids().size()));
    return it->second;
}

int8_t TypeIds::Known(int target, int dynamicType) {
    auto& answers = Answers();
    if (target >= static_cast<int>(answers.size())) return -1;
    auto& row = answers[target];
    return dynamicType < static_cast<int>(row.size()) ? row[dynamicType] : -1;
}

void TypeIds::Remember(int target, int dynamicType, bool is) {
    auto& answers = Answers();
    if (target >= static_cast<int>(answers.size())) answers.resize(target + 1);
    auto& row = answers[target];
    // Remember(3, 5, true) on an empty table makes four rows and gives row 3 six cells: five of
    // -1, then 1.
    if (dynamicType >= static_cast<int>(row.size())) row.resize(dynamicType + 1, -1);
    row[dynamicType] = is ? 1 : 0;
}

}  // namespace platform
