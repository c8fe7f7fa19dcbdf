#include "framework/common/GTransform.h"

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace LumBasic::Common {

using platform::Vec3;

// Without a camera there is no projection: positions pass through unchanged and the
// scale is 1, so callers degrade to screen-space placement instead of crashing.
Vec3 GTransform::World2ScreenPos(Vec3 pos, const platform::Camera* cam) {
    return cam ? cam->WorldToScreenPoint(pos) : pos;
}

Vec3 GTransform::Screen2WorldPos(Vec3 pos, const platform::Camera* cam) {
    return cam ? cam->ScreenToWorldPoint(pos) : pos;
}

float GTransform::World2ScreenScale(Vec3 pos, const platform::Camera* cam) {
    if (!cam) return 1;
    Vec3 a = cam->WorldToScreenPoint(pos);
    Vec3 b = cam->WorldToScreenPoint(pos + cam->transform()->right());
    return platform::Vec2::Distance({a.x, a.y}, {b.x, b.y});
}

float GTransform::Screen2WorldScale(Vec3 pos, const platform::Camera* cam) {
    float s = World2ScreenScale(Screen2WorldPos(pos, cam), cam);
    return s > 1e-6f ? 1 / s : 0;
}

}  // namespace LumBasic::Common
