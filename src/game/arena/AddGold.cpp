#include "game/arena/AddGold.h"

#include <string>

#include "game/arena/BallTweenManage.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/Tween.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(AddGold);

void AddGold::Deserialize(const platform::Fields& f) {
    text3d = f.Component<platform::TextMesh>("text3d");
}

void AddGold::Show(int gold) {
    if (text3d) {
        // Built by insert: GCC 12 warns falsely about "+" + to_string here.
        text3d->text = std::to_string(gold);
        text3d->text.insert(0, 1, '+');
    }
    platform::Ref<platform::GameObject> self = gameObject();
    if (platform::Tween* rise = BallTweenManage::PlayGameSceneGoldAnim(transform()))
        rise->OnComplete([self] {
            if (self) platform::Destroy(self.get());
        });
}

void AddGold::Start() {
    if (platform::Camera* cam = platform::Camera::main()) {
        // Text reads along +z: face the same way the camera looks.
        transform()->set_rotation(cam->transform()->rotation());
    }
}

}  // namespace Korvo::Rondafel
