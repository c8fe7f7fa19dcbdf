#pragma once
// Components created by type name, for templates: each component's .cpp registers itself
// with PLATFORM_COMPONENT(TypeName).
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace platform {

class Component;

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static bool Register(const std::string& name, std::type_index type, Factory factory);
    template <typename T>
    static bool Register(const std::string& name) {
        return Register(name, typeid(T), [] { return std::make_unique<T>(); });
    }
    // nullptr for an unknown name.
    static std::unique_ptr<Component> Create(const std::string& name);
    static bool Has(const std::string& name);
    // The registered name of a component's type, or its unqualified class name.
    static std::string TypeName(const Component& c);
};

}  // namespace platform

#define PLATFORM_COMPONENT(Type)                              \
    [[maybe_unused]] static const bool rf_registered_##Type = \
        ::platform::ComponentRegistry::Register<Type>(#Type)
