#include "game/arena/AddGold.h"

#include <string>

#include "platform/assets/Fields.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(AddGold);

void AddGold::Deserialize(const platform::Fields& f) {
    text3d = f.Component<platform::TextMesh>("text3d");
}

void AddGold::Show(int gold) {
    if (text3d) text3d->text = "+" + std::to_string(gold);
    StartRoutine(Rise());
}

void AddGold::Start() {
    if (platform::Camera* cam = platform::Camera::main()) {
        // Text reads along +z: face the same way the camera looks.
        transform()->set_rotation(cam->transform()->rotation());
    }
}

platform::Routine AddGold::Rise() {
    platform::Vec3 from = transform()->position();
    platform::Vec3 to = from + platform::Vec3{0, kRise, 0};
    for (float t = 0; t < kSeconds;) {
        co_await platform::Wait::NextFrame();
        t += platform::Time::deltaTime();
        transform()->set_position(platform::Vec3::Lerp(from, to, t / kSeconds));
    }
    platform::Destroy(gameObject());
}

}  // namespace Korvo::Rondafel
