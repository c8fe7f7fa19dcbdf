#pragma once
// Authored fields of a component or a data record, read from JSON. A field of the wrong
// type is logged with its file and key and leaves the member as it was.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// The JSON library is only declared here: the readers below are built on a few functions
// of Fields.cpp, so the units that read fields do not all compile the whole library.
#include <nlohmann/json_fwd.hpp>

#include "platform/core/Math.h"

namespace platform {

class GameObject;
class AssetGroup;

class Fields {
public:
    Fields(const nlohmann::json& j, std::string file, GameObject* root = nullptr,
           AssetGroup* group = nullptr)
        : json_(j), file_(std::move(file)), root_(root), group_(group) {}

    bool Has(const char* key) const;
    const nlohmann::json& json() const { return json_; }
    const std::string& file() const { return file_; }
    GameObject* root() const { return root_; }
    AssetGroup* group() const { return group_; }

    template <typename T>
    bool Get(const char* key, T& out) const {
        if (!Has(key)) return false;
        const nlohmann::json& v = Member(key);
        if (Read(v, out)) return true;
        ReportType(key, v);
        return false;
    }
    template <typename T>
    T Value(const char* key, T fallback) const {
        Get(key, fallback);
        return fallback;
    }

    // A reference to another object of the same template, written as its path from the
    // template's root ("" is the root itself, "Panel/closeBtn" a descendant). Missing or
    // unresolvable paths are logged and give nullptr.
    GameObject* Object(const char* key) const;
    std::vector<GameObject*> Objects(const char* key) const;
    template <typename C>
    C* Component(const char* key) const;
    template <typename C>
    std::vector<C*> Components(const char* key) const;
    // Path of an asset (template, sprite, clip, record) named by this field; "" if absent.
    std::string AssetPath(const char* key) const;

    // Element readers, usable for nested records.
    static bool Read(const nlohmann::json& v, bool& out);
    static bool Read(const nlohmann::json& v, std::string& out);
    static bool Read(const nlohmann::json& v, Vec2& out);
    static bool Read(const nlohmann::json& v, Vec3& out);
    static bool Read(const nlohmann::json& v, Color& out);
    static bool Read(const nlohmann::json& v, Quat& out);  // Euler angles in degrees
    // A number is taken only when the member's type holds it: a whole number in range for
    // an integer, a finite number in range for a float.
    template <typename T>
    requires(std::is_arithmetic_v<T> &&
             !std::is_same_v<T, bool>) static bool Read(const nlohmann::json& v, T& out) {
        if constexpr (std::is_integral_v<T>) {
            int64_t n = 0;
            if (!ReadInteger(v, Limit<T>(std::numeric_limits<T>::min()),
                             Limit<T>(std::numeric_limits<T>::max()), n))
                return false;
            out = static_cast<T>(n);
        } else {
            double d = 0;
            if (!ReadReal(v, static_cast<double>(std::numeric_limits<T>::max()), d)) return false;
            out = static_cast<T>(d);
        }
        return true;
    }
    template <typename T>
    requires std::is_enum_v<T>
    static bool Read(const nlohmann::json& v, T& out) {
        int n = 0;
        if (!Read(v, n)) return false;
        out = static_cast<T>(n);
        return true;
    }
    template <typename T>
    static bool Read(const nlohmann::json& v, std::vector<T>& out) {
        if (!IsArray(v)) return false;
        std::vector<T> tmp(Size(v));
        for (size_t i = 0; i < tmp.size(); ++i)
            if (!Read(Element(v, i), tmp[i])) return false;
        out = std::move(tmp);
        return true;
    }

    void ReportType(const char* key, const nlohmann::json& v) const;
    void Report(const std::string& message) const;

private:
    static bool ReadInteger(const nlohmann::json& v, int64_t min, int64_t max, int64_t& out);
    static bool ReadReal(const nlohmann::json& v, double max, double& out);
    static bool IsArray(const nlohmann::json& v);
    static size_t Size(const nlohmann::json& v);
    static const nlohmann::json& Element(const nlohmann::json& v, size_t i);
    const nlohmann::json& Member(const char* key) const;
    template <typename T>
    static constexpr int64_t Limit(T n) {
        return std::in_range<int64_t>(n) ? static_cast<int64_t>(n)
                                         : std::numeric_limits<int64_t>::max();
    }

    const nlohmann::json& json_;
    std::string file_;
    GameObject* root_;
    AssetGroup* group_;
};

}  // namespace platform

#include "platform/core/GameObject.h"

namespace platform {
template <typename C>
C* Fields::Component(const char* key) const {
    GameObject* g = Object(key);
    return g ? g->GetComponent<C>() : nullptr;
}
template <typename C>
std::vector<C*> Fields::Components(const char* key) const {
    std::vector<C*> out;
    for (GameObject* g : Objects(key))
        if (C* c = g ? g->GetComponent<C>() : nullptr) out.push_back(c);
    return out;
}
}  // namespace platform
