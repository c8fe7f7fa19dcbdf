/*
 * Holds the longer quaternion and matrix routines declared in Math.h. The quaternion part converts
 * between rotations and Euler angles or directions, and blends two rotations. The matrix part
 * multiplies, inverts and applies matrices and builds the transform and projection ones.
 * Degenerate input mostly gets a fixed fallback, such as identity, instead of a division by zero.
 * The matrix builders start from the identity that a default Mat4 holds and write just the cells
 * that differ.
 */
#include "platform/core/Math.h"

namespace platform {

Vec3 Quat::eulerAngles() const {
    // Inverse of Euler(): q = Ry * Rx * Rz.
    Quat q = normalized();
    // This is the sine of the x angle, read from one cell of the rotation matrix. Rounding can
    // push it just past 1, where asin would return NaN, hence the clamp.
    float sinx = 2.0f * (q.w * q.x - q.y * q.z);
    sinx = std::clamp(sinx, -1.0f, 1.0f);
    float ex, ey, ez;
    // Within about 0.8 degrees of straight up or down, y and z turn about the same axis and cannot
    // be told apart. The whole turn goes to y and z becomes 0: Euler(90, 30, 10) reads back as
    // (90, 20, 0).
    if (std::fabs(sinx) > 0.9999f) {
        ex = std::copysign(kPi / 2, sinx);
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        ez = 0;
    } else {
        ex = std::asin(sinx);
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    }
    auto wrap = [](float rad) {
        float d = std::fmod(rad * kRad2Deg, 360.0f);
        if (d < 0) d += 360.0f;
        // A tiny negative angle plus 360 rounds to 360 or just below it; it becomes 0 to keep the
        // result in [0, 360).
        if (d >= 360.0f - 1e-4f) d = 0;
        return d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

// Builds an orthonormal right, up, forward basis and turns that matrix into a quaternion. The
// result's up is only as close to `up` as `forward` allows. A zero forward gives identity.
Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.sqrMagnitude() < 1e-10f) return identity();
    Vec3 r = Vec3::Cross(up, f);
    // When up is parallel to f the cross product vanishes, so world forward stands in for up. If f
    // lies along that too, world right is used directly.
    if (r.sqrMagnitude() < 1e-10f) r = Vec3::Cross(Vec3::forward(), f);
    if (r.sqrMagnitude() < 1e-10f) r = Vec3::right();
    r = r.normalized();
    Vec3 u = Vec3::Cross(f, r);
    // Rotation matrix with columns r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quat q;
    // Each branch divides by a quaternion component known to be large, since the trace formula
    // loses precision as w nears 0. Looking back gives a diagonal of (-1, 1, -1), so the y branch
    // runs with s = 4 and yields (0, 1, 0, 0), a half turn about y.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

// Shortest rotation taking one direction to the other; lengths do not matter. A zero vector gives
// a zero dot and cross product, and so identity.
Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
    Vec3 a = from.normalized(), b = to.normalized();
    float d = Vec3::Dot(a, b);
    if (d > 1.0f - 1e-6f) return identity();
    // Opposite directions leave the axis undefined, so any perpendicular one serves: x cross a, or
    // y cross a when a lies along x.
    if (d < -1.0f + 1e-6f) {
        Vec3 axis = Vec3::Cross(Vec3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vec3::Cross(Vec3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vec3 c = Vec3::Cross(a, b);
    // With w = 1 + cos, normalizing yields the half angle without trigonometry. From right to up
    // this is (0, 0, 1, 1), which is 90 degrees about z.
    return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

// Expects unit quaternions; t is clamped, so it never extrapolates.
Quat Quat::Slerp(Quat a, Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float d = Dot(a, b);
    // q and -q are the same rotation; flipping b makes the blend take the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(th) approaches 0 and the weights below lose precision, so a
    // normalized linear blend is used.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// Applies `o` first and then this matrix to a column vector.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    // Keeps a point with w at or near 0 from dividing by zero.
    if (std::fabs(w) < 1e-12f) w = 1e-12f;
    return {x / w, y / w, z / w};
}

// Skips the bottom row and the divide, so it fits matrices whose last row is 0, 0, 0, 1, such as
// those from TRS, but not a perspective projection.
Vec3 Mat4::MultiplyPoint3x4(Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

// Leaves out the translation column, as a direction has no position. Scale still applies, so the
// length can change.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

// Computes the transposed cofactors and divides them by the determinant.
Mat4 Mat4::inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A near-singular matrix gives identity, not an error. A uniform scale of 1e-7 already counts,
    // as its determinant is 1e-21.
    if (std::fabs(det) < 1e-20f) return r;
    det = 1.0f / det;
    for (int i = 0; i < 16; ++i)
        r.m[i] = inv[i] * det;
    return r;
}

// Equals translation * rotation * scale: scale acts first, which is why each column is multiplied
// by one scale factor. The quaternion must be unit length, as it is not normalized here.
Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.at(0, 0) = (1 - 2 * (yy + zz)) * s.x;
    r.at(1, 0) = (2 * (xy + wz)) * s.x;
    r.at(2, 0) = (2 * (xz - wy)) * s.x;
    r.at(0, 1) = (2 * (xy - wz)) * s.y;
    r.at(1, 1) = (1 - 2 * (xx + zz)) * s.y;
    r.at(2, 1) = (2 * (yz + wx)) * s.y;
    r.at(0, 2) = (2 * (xz + wy)) * s.z;
    r.at(1, 2) = (2 * (yz - wx)) * s.z;
    r.at(2, 2) = (1 - 2 * (xx + yy)) * s.z;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

// OpenGL-style projection for a view space that looks down -z, with depth mapped to -1..1. With n
// = 1 and f = 3 the depth row is -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1.
Mat4 Mat4::Perspective(float fovYDeg, float aspect, float n, float f) {
    Mat4 r;
    float t = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
    // The identity must be cleared first, since cell (3, 3) has to be 0 for w to become -z.
    for (float& v : r.m)
        v = 0;
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    r.at(2, 2) = (f + n) / (n - f);
    r.at(2, 3) = 2 * f * n / (n - f);
    r.at(3, 2) = -1;
    return r;
}

// Maps the box to -1..1 on each axis, with the view again down -z. With l = 0 and rt = 200, x = 50
// lands on -0.5. Opposite bounds must differ.
Mat4 Mat4::Ortho(float l, float rt, float b, float t, float n, float f) {
    Mat4 r;
    r.at(0, 0) = 2 / (rt - l);
    r.at(1, 1) = 2 / (t - b);
    r.at(2, 2) = -2 / (f - n);
    r.at(0, 3) = -(rt + l) / (rt - l);
    r.at(1, 3) = -(t + b) / (t - b);
    r.at(2, 3) = -(f + n) / (f - n);
    return r;
}

}  // namespace platform
