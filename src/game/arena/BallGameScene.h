#pragma once
// The arena of one match: every map variant (only the chosen one active), its spawn
// points and the deadly surface under it with its water or magma look.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"

namespace platform {
class GameObject;
}

namespace Korvo::Rondafel {

class BallGameScene : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> sceneObjs;
    std::vector<platform::Vec3> bornPos;
    int bornPosMaxNum = 10;
    platform::Ref<platform::GameObject> nowScene;
    platform::Ref<platform::GameObject> dieCollider;
    // Index 1 is water, every other entry magma.
    std::vector<platform::Material> dieMaterials;
    bool isWater = false;
    int mapSub = 0;

    // Chooses and activates the map, its spawn points, its navigation and its surface.
    void InitChangjing();
    void InitBornPos();
    platform::Vec3 GetBornPos(int bornSubscript) const;
    void InitDieMaterial();

    void Deserialize(const platform::Fields& fields) override;
};

}  // namespace Korvo::Rondafel
