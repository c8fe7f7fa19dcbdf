/*
 * Makes data records by name: PLATFORM_RECORD registers a factory during static initialization
 * under the type name as written in the macro, and LoadRecord passes a file's "record" string to
 * Create.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/assets/Asset.h"

namespace platform {

class RecordRegistry {
public:
    using Factory = std::function<std::unique_ptr<DataRecord>()>;
    static bool Register(const std::string& name, Factory factory);
    static std::unique_ptr<DataRecord> Create(const std::string& name);
};

}  // namespace platform

#define PLATFORM_RECORD(Type)                             \
    [[maybe_unused]] static const bool rf_record_##Type = \
        ::platform::RecordRegistry::Register(#Type, [] { return std::make_unique<Type>(); })
