/*
 * Keeps ints and bools in two separate maps behind one shared instance, with each operation
 * written once as a template for both kinds. Since the maps are separate, the same name can hold
 * an int and a bool at once. A parameter has to be added before it can be set or read.
 */
#include "framework/common/fsm/ParameterManager.h"

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace LumBasic::FSM {
namespace {

// One set of rules for both kinds; only the messages name the kind.
void Warn(const char* format, const std::string& name, const char* kind) {
    // The format arrives as an argument, not a compile-time constant, hence fmt::runtime; {0}
    // takes the name and {1} the kind.
    platform::Log::Warning(fmt::format(fmt::runtime(format), name, kind));
}

template <typename V>
void Add(std::unordered_map<std::string, V>& map, const std::string& name, V value,
         const char* kind) {
    // emplace leaves an existing entry alone and reports false, so adding 5 under a name that
    // holds 3 keeps the 3.
    if (!map.emplace(name, value).second) Warn("已包含名称为{0}的{1}参数,无法添加", name, kind);
}

template <typename V>
void Remove(std::unordered_map<std::string, V>& map, const std::string& name, const char* kind) {
    if (name.empty())
        platform::Log::Warning("参数名称不能为空");
    else if (map.erase(name) == 0)
        Warn("没有名称为{0}的{1}参数,无法移除", name, kind);
}

template <typename V>
std::optional<V> Get(const std::unordered_map<std::string, V>& map, const std::string& name,
                     const char* kind) {
    auto it = map.find(name);
    if (it != map.end()) return it->second;
    Warn("没有名称为{0}的{1}参数,返回null", name, kind);
    return std::nullopt;
}

template <typename V>
void Set(std::unordered_map<std::string, V>& map, const std::string& name, V value,
         const char* kind) {
    // A lookup with find, because operator[] would create the missing entry.
    auto it = map.find(name);
    if (it != map.end())
        it->second = value;
    else
        Warn("没有名称为{0}的{1}参数,请先添加", name, kind);
}

}  // namespace

ParameterManager& ParameterManager::Instance() {
    static ParameterManager instance;
    return instance;
}

void ParameterManager::AddInt(const std::string& paraName, int value) {
    Add(intParameter, paraName, value, "int");
}
void ParameterManager::RemoveInt(const std::string& paraName) {
    Remove(intParameter, paraName, "int");
}
std::optional<int> ParameterManager::GetInt(const std::string& paraName) const {
    return Get(intParameter, paraName, "int");
}
void ParameterManager::SetInt(const std::string& paraName, int value) {
    Set(intParameter, paraName, value, "int");
}

void ParameterManager::AddBool(const std::string& paraName, bool value) {
    Add(boolParameter, paraName, value, "bool");
}
void ParameterManager::RemoveBool(const std::string& paraName) {
    Remove(boolParameter, paraName, "bool");
}
// Testing the returned optional tells only whether the parameter exists; a stored false still
// comes back as an engaged optional.
std::optional<bool> ParameterManager::GetBool(const std::string& paraName) const {
    return Get(boolParameter, paraName, "bool");
}
void ParameterManager::SetBool(const std::string& paraName, bool value) {
    Set(boolParameter, paraName, value, "bool");
}

}  // namespace LumBasic::FSM
