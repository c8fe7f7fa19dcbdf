/*
 * Keeps record factories by type name in a table made on first use, so static initializers can
 * register in any order; a repeated name replaces the earlier factory.
 */
#include "platform/assets/RecordRegistry.h"

#include <unordered_map>

namespace platform {
namespace {
std::unordered_map<std::string, RecordRegistry::Factory>& Reg() {
    static std::unordered_map<std::string, RecordRegistry::Factory> r;
    return r;
}
}  // namespace

bool RecordRegistry::Register(const std::string& name, Factory factory) {
    Reg()[name] = std::move(factory);
    return true;
}

std::unique_ptr<DataRecord> RecordRegistry::Create(const std::string& name) {
    auto it = Reg().find(name);
    return it == Reg().end() ? nullptr : it->second();
}

}  // namespace platform
