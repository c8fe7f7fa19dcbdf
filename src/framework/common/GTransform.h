#pragma once
// Conversions between the world and the screen through a camera, for UI items that
// follow objects in the world.
#include "platform/core/Math.h"

namespace platform {
class Camera;
}

namespace LumBasic::Common {

class GTransform {
public:
    // The camera's world-to-screen projection of `pos` (pixels, z the depth).
    static platform::Vec3 World2ScreenPos(platform::Vec3 pos, const platform::Camera* cam);
    // The camera's screen-to-world projection of `pos` (z the depth in front of it).
    static platform::Vec3 Screen2WorldPos(platform::Vec3 pos, const platform::Camera* cam);
    // Screen distance between the projections of `pos` and of `pos` moved one unit along
    // the camera's right axis.
    static float World2ScreenScale(platform::Vec3 pos, const platform::Camera* cam);
    // 1 / World2ScreenScale taken at the world position of the screen point `pos`.
    static float Screen2WorldScale(platform::Vec3 pos, const platform::Camera* cam);
};

}  // namespace LumBasic::Common
