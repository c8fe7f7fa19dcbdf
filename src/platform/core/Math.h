/*
 * Defines value types for points, colors, rotations and transforms, with their simple operations
 * inline and the longer ones in Math.cpp. Angles cross the interface in degrees and are turned
 * into radians just before the trigonometric calls. Quat and Mat4 both compose right to left, so
 * the right operand acts first. Several Quat operations assume unit length and do not check it.
 */
#pragma once
// Small vector, quaternion and matrix types for the engine and the game.
// Left-handed, y up, like the usual component engines: forward is +z, right is +x.
#include <algorithm>
#include <cmath>

namespace platform {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Compares the components exactly; use Mathf::Approximately on them where rounding matters.
    constexpr bool operator==(const Vec2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    float sqrMagnitude() const { return x * x + y * y; }
    Vec2 normalized() const {
        float m = magnitude();
        // A vector too short to have a reliable direction becomes zero, not NaN, so callers can
        // test the result for zero length.
        return m > 1e-5f ? *this / m : Vec2{};
    }
    static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    // z defaults to 0, so two numbers are enough for a point in the xy plane.
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    // Indices other than 0 and 1 read z; there is no range check.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vec3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : Vec3{};
    }
    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }
    static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order sets the sign: up cross forward is right, while forward cross up is left.
    // LookRotation depends on this.
    static Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
    // Clamps t, so the result stays between a and b; LerpUnclamped extrapolates instead.
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return a + (b - a) * t;
    }
    static Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    // Angle in degrees between two directions, 0..180.
    static float Angle(Vec3 a, Vec3 b) {
        // One square root of the product replaces two separate lengths. If either vector is zero
        // the angle is reported as 0.
        float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        if (d < 1e-15f) return 0;
        // Rounding can take the cosine slightly outside -1..1, where acos returns NaN.
        return std::acos(std::clamp(Dot(a, b) / d, -1.0f, 1.0f)) * kRad2Deg;
    }
    static Vec3 MoveTowards(Vec3 cur, Vec3 target, float maxDelta) {
        Vec3 d = target - cur;
        float m = d.magnitude();
        // Returns the target itself when it is within reach, so repeated steps end exactly on it
        // without overshooting. The second test avoids dividing by a zero distance when maxDelta
        // is negative. From (0, 0, 0) towards (10, 0, 0) with step 3, the fourth call arrives.
        if (m <= maxDelta || m < 1e-6f) return target;
        return cur + d / m * maxDelta;
    }
};
inline Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

struct Color {
    // The default is opaque white. Components are not clamped, so values outside 0..1 are kept.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // Blends alpha along with the color channels.
    static Color Lerp(Color a, Color b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
    }
};

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat identity() { return {0, 0, 0, 1}; }
    // `a * b` rotates by b first, then by a. Swapping the operands generally gives another
    // rotation.
    Quat operator*(const Quat& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Rotates v without building a matrix, using v + 2w(u x v) + 2u x (u x v). It holds for unit
    // quaternions only; another length would also distort the vector. A 90 degree turn about up
    // takes forward to right.
    Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = Vec3::Cross(u, v) * 2.0f;
        return v + t * w + Vec3::Cross(u, t);
    }
    // Compares components, so q and -q differ here although they rotate alike. Angle treats them
    // as equal.
    bool operator==(const Quat&) const = default;
    // This is the conjugate, which equals the inverse only at unit length.
    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const {
        float m = std::sqrt(x * x + y * y + z * z + w * w);
        // A quaternion of almost zero length holds no rotation, so identity is returned.
        return m > 1e-8f ? Quat{x / m, y / m, z / m, w / m} : identity();
    }
    static Quat AngleAxis(float degrees, Vec3 axis) {
        Vec3 n = axis.normalized();
        // A quaternion stores half the angle: 90 degrees gives sin and cos of 45, about 0.707
        // each.
        float h = degrees * kDeg2Rad * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    // Rotation by z, then x, then y degrees (the usual engine's Euler order).
    static Quat Euler(float ex, float ey, float ez) {
        // The product reads right to left, which is why z stands last though it acts first.
        // eulerAngles() inverts exactly this order, so the two must change together.
        return AngleAxis(ey, Vec3::up()) * AngleAxis(ex, Vec3::right()) *
               AngleAxis(ez, Vec3::forward());
    }
    static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
    // Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const;
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::up());
    static Quat FromToRotation(Vec3 from, Vec3 to);
    static Quat Slerp(Quat a, Quat b, float t);
    static float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Angle(Quat a, Quat b) {
        // The absolute value makes q and -q count as one rotation, which limits the result to
        // 0..180. The cap at 1 protects acos from rounding.
        float d = std::min(std::fabs(Dot(a, b)), 1.0f);
        // acos is imprecise near 1, so differences below about 0.16 degrees read as 0. Otherwise
        // the half angle is doubled: a dot product of 0.707 means 45, hence 90 degrees.
        return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
    }
};

// Column-major 4x4 matrix, as OpenGL takes it.
struct Mat4 {
    // Starts as identity; TRS, Ortho and the singular case of inverse() rely on that.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Columns are contiguous, so the translation in column 3 sits in m[12], m[13] and m[14].
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Mat4 operator*(const Mat4& o) const;
    Vec3 MultiplyPoint(Vec3 p) const;  // with the perspective divide
    Vec3 MultiplyPoint3x4(Vec3 p) const;
    Vec3 MultiplyVector(Vec3 v) const;
    Mat4 inverse() const;
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    static Mat4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Mat4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
};

namespace Mathf {
// lo must not exceed hi, as std::clamp is undefined otherwise.
inline float Clamp(float v, float lo, float hi) {
    return std::clamp(v, lo, hi);
}
inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float MoveTowards(float cur, float target, float maxDelta) {
    // Snaps to the target within one step, so a value moving from 0 to 1 by 0.4 goes 0.4, 0.8, 1
    // and does not oscillate around it.
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
// The tolerance is relative for large values and at least 1e-6 near zero: around 1000 it is 0.001,
// so 1000 and 1000.0005 match.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
}  // namespace Mathf

}  // namespace platform
