/*
 * Translates vectors, quaternions and poses between the engine's layout and Bullet's, component by
 * component.
 */
#pragma once
// Conversions between the engine's math types and Bullet's (internal to platform/physics).
#include <bullet/LinearMath/btTransform.h>

#include "platform/core/Math.h"

namespace platform {

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
// The casts matter when Bullet is built with double precision, where btScalar is wider than float.
inline Vec3 FromBt(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline Quat FromBt(const btQuaternion& q) {
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
            static_cast<float>(q.w())};
}
inline btTransform ToBt(Vec3 p, Quat q) {
    // btTransform takes the rotation first, the reverse of this function's argument order.
    return btTransform(ToBt(q), ToBt(p));
}

}  // namespace platform
