/*
 * Turns JSON values into typed members so that a bad value never leaves one half-written: every
 * reader checks kind and range first, assigns its output last and returns false on a mismatch. The
 * templates in the header look a key up through Has and Member, pick the reader by the member's
 * type and report a refusal with the file name. Readers themselves log nothing, so nested records
 * can reuse them. Fields that name objects take another route: their text is a path resolved from
 * the template root.
 */
#include "platform/core/Fields.h"

#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace platform {

// A key holding JSON null counts as present, so Get reports it as a wrong type, while Object
// treats it as absent.
bool Fields::Has(const char* key) const {
    return json_.is_object() && json_.contains(key);
}

// Call only after Has: the const operator[] cannot insert a missing key, and reading one is
// undefined.
const nlohmann::json& Fields::Member(const char* key) const {
    return json_[key];
}

bool Fields::IsArray(const nlohmann::json& v) {
    return v.is_array();
}

size_t Fields::Size(const nlohmann::json& v) {
    return v.size();
}

const nlohmann::json& Fields::Element(const nlohmann::json& v, size_t i) {
    return v[i];
}

bool Fields::Read(const nlohmann::json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

bool Fields::Read(const nlohmann::json& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}

// The bounds are those of the member's type, so 300 for a uint8_t fails against 0..255 instead of
// wrapping to 44.
bool Fields::ReadInteger(const nlohmann::json& v, int64_t min, int64_t max, int64_t& out) {
    int64_t n = 0;
    // Tested first because is_number_integer is also true for unsigned values; one above the
    // int64_t maximum is refused here rather than turning negative.
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        if (!std::in_range<int64_t>(u)) return false;
        n = static_cast<int64_t>(u);
    } else if (v.is_number_integer()) {
        n = v.get<int64_t>();
    } else if (v.is_number()) {
        // A whole number written with a fraction ("3.0"), within what a double holds exactly.
        double d = v.get<double>();
        // The negated comparison also refuses NaN, and the bound (2 to the 53rd) keeps the cast
        // below defined. 3.0 passes as 3; 3.5 differs from its truncation and fails.
        if (!(std::abs(d) <= 9007199254740992.0) || d != std::trunc(d)) return false;
        n = static_cast<int64_t>(d);
    } else {
        return false;
    }
    if (n < min || n > max) return false;
    out = n;
    return true;
}

// The caller passes the largest finite value of its type, so 1e39 is refused for a float before
// the narrowing cast.
bool Fields::ReadReal(const nlohmann::json& v, double max, double& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!std::isfinite(d) || std::abs(d) > max) return false;
    out = d;
    return true;
}

namespace {
// Needs room for maxN floats in out. Slots beyond the array's length keep the caller's defaults,
// and a failure midway leaves earlier slots written, which is why callers pass a local buffer.
bool Floats(const nlohmann::json& v, float* out, size_t minN, size_t maxN) {
    if (!v.is_array() || v.size() < minN || v.size() > maxN) return false;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!Fields::Read(v[i], out[i])) return false;
    }
    return true;
}
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool Fields::Read(const nlohmann::json& v, Vec2& out) {
    float f[2];
    if (!Floats(v, f, 2, 2)) return false;
    out = {f[0], f[1]};
    return true;
}

bool Fields::Read(const nlohmann::json& v, Vec3& out) {
    // The preset zero is what a two-element array gets as z.
    float f[3] = {0, 0, 0};
    if (!Floats(v, f, 2, 3)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

bool Fields::Read(const nlohmann::json& v, Color& out) {
    // [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        float c[4] = {1, 1, 1, 1};
        // Each step reads one pair of digits after the '#': "#ff8000" gives 255, 128 and 0, hence
        // 1, about 0.502 and 0, with alpha left at 1. Nine characters add a fourth pair for alpha.
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            int hi = Hex(s[i + 1]), lo = i + 2 < s.size() ? Hex(s[i + 2]) : -1;
            if (hi < 0 || lo < 0) return false;
            c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    float f[4] = {1, 1, 1, 1};
    if (!Floats(v, f, 3, 4)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

// Goes through the Vec3 reader, so two angles are enough and the third is 0.
bool Fields::Read(const nlohmann::json& v, Quat& out) {
    Vec3 e;
    if (!Read(v, e)) return false;
    out = Quat::Euler(e);
    return true;
}

void Fields::Report(const std::string& message) const {
    Log::Error(file_ + ": " + message);
}

void Fields::ReportType(const char* key, const nlohmann::json& v) const {
    Report(std::string("field \"") + key + "\" has an unexpected value " + v.dump());
}

// Without a root even the empty path gives nullptr.
static GameObject* Resolve(GameObject* root, const std::string& path) {
    if (!root) return nullptr;
    if (path.empty() || path == ".") return root;
    Transform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// An absent key or null gives nullptr silently, as an optional reference; a non-string or a path
// that leads nowhere is logged as well.
GameObject* Fields::Object(const char* key) const {
    if (!Has(key) || json_[key].is_null()) return nullptr;
    const nlohmann::json& v = json_[key];
    if (!v.is_string()) {
        ReportType(key, v);
        return nullptr;
    }
    GameObject* g = Resolve(root_, v.get<std::string>());
    if (!g)
        Report(std::string("field \"") + key + "\": no object at \"" + v.get<std::string>() + "\"");
    return g;
}

std::vector<GameObject*> Fields::Objects(const char* key) const {
    std::vector<GameObject*> out;
    if (!Has(key)) return out;
    const nlohmann::json& v = json_[key];
    if (!v.is_array()) {
        ReportType(key, v);
        return out;
    }
    for (auto& e : v) {
        if (!e.is_string()) {
            // A non-string entry is dropped, which shifts later ones: ["A", 5, "B"] gives two
            // results.
            ReportType(key, e);
            continue;
        }
        GameObject* g = Resolve(root_, e.get<std::string>());
        if (!g)
            Report(std::string("field \"") + key + "\": no object at \"" + e.get<std::string>() +
                   "\"");
        // An unresolved path still takes its place as nullptr, so callers must check each element.
        out.push_back(g);
    }
    return out;
}

std::string Fields::AssetPath(const char* key) const {
    std::string s;
    // The result can be ignored: s stays empty when the key is absent or of the wrong type.
    Get(key, s);
    return s;
}

}  // namespace platform
