/*
 * Maps names to component factories and component types back to names, filled by static
 * initialisers through PLATFORM_COMPONENT and read by Create, Has and TypeName.
 */
#include "platform/core/ComponentRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/RectTransform.h"

namespace platform {
namespace {
struct Registry {
    std::unordered_map<std::string, ComponentRegistry::Factory> byName;
    std::unordered_map<std::type_index, std::string> names;
};
Registry& Reg() {
    // Built on first use, so registrations from other source files work whatever order their
    // statics are initialised in.
    static Registry r;
    return r;
}
}  // namespace

PLATFORM_COMPONENT(Transform);
PLATFORM_COMPONENT(RectTransform);

bool ComponentRegistry::Register(const std::string& name, std::type_index type, Factory factory) {
    Reg().byName[name] = std::move(factory);
    // A repeated name replaces the factory, but emplace keeps the first name given to a type.
    Reg().names.emplace(type, name);
    return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
    auto it = Reg().byName.find(name);
    return it == Reg().byName.end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(const std::string& name) {
    return Reg().byName.count(name) > 0;
}

std::string ComponentRegistry::TypeName(const Component& c) {
    auto it = Reg().names.find(typeid(c));
    if (it != Reg().names.end()) return it->second;
    int status = 0;
    // The demangled buffer comes from malloc, hence the free, which accepts null too;
    // "platform::Transform" is then cut to "Transform".
    char* d = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && d ? d : typeid(c).name();
    std::free(d);
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace platform
