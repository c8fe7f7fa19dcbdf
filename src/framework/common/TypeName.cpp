/*
 * Turns a runtime type into its demangled name without the outer scopes, or into the raw name if
 * demangling fails.
 */
#include "framework/common/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace LumBasic::Common {

std::string SimpleTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string full = status == 0 && demangled ? demangled.get() : type.name();
    // Drop the namespaces and enclosing classes, but not those inside template arguments.
    std::string::size_type cut = 0;
    int depth = 0;
    for (std::string::size_type i = 0; i < full.size(); ++i) {
        char c = full[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        // For A::B<C::D> the cut moves past A:: only, since the inner :: sits at depth 1, leaving
        // B<C::D>.
        if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') cut = i + 2;
    }
    return full.substr(cut);
}

}  // namespace LumBasic::Common
