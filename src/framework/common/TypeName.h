#pragma once
// The simple name of a type, as a programmer wrote it: "CDMgr" for LumBasic::Common::CDMgr.
// Scene objects of singletons and configuration documents are named after it.
#include <string>
#include <typeinfo>

namespace LumBasic::Common {

std::string SimpleTypeName(const std::type_info& type);

template <typename T>
std::string SimpleTypeName() {
    return SimpleTypeName(typeid(T));
}

}  // namespace LumBasic::Common
