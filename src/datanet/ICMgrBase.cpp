/*
 * Maps full type names to factories: Register fills the table, Create looks a name up and runs its
 * factory.
 */
#include "datanet/ICMgrBase.h"

#include <unordered_map>

namespace InformationCollection {

namespace {
// Built on first use, so registrations during static initialization find it ready.
std::unordered_map<std::string, ICMgrBase::Factory>& Backends() {
    static std::unordered_map<std::string, ICMgrBase::Factory> backends;
    return backends;
}
}  // namespace

bool ICMgrBase::Register(const std::string& fullName, Factory factory) {
    // A repeated name replaces the earlier factory.
    Backends()[fullName] = std::move(factory);
    return true;
}

std::unique_ptr<ICMgrBase> ICMgrBase::Create(const std::string& fullName) {
    auto it = Backends().find(fullName);
    return it == Backends().end() ? nullptr : it->second();
}

}  // namespace InformationCollection
