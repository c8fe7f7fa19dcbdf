#pragma once
// The match's particle effects, drawn from one pool per kind: a shown effect hides again
// after its own duration (the kinds that end by themselves) and waits, inactive, for its
// next use. Lives on the object "BallEffectManage" under the arena, so every match starts
// with empty pools.
#include <functional>
#include <map>
#include <vector>

#include "game/arena/EffectEnum.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace Korvo::Rondafel {

class BallGameManage;

class BallEffectManage : public platform::Component {
public:
    struct PointLess {
        bool operator()(const platform::Vec3& a, const platform::Vec3& b) const {
            if (a.x != b.x) return a.x < b.x;
            if (a.y != b.y) return a.y < b.y;
            return a.z < b.z;
        }
    };

    // Where the effect templates come from (the hub's CerateGameObj).
    BallGameManage* gameManage = nullptr;

    std::map<EffectEnum, float> effectDurationDict;
    // Contact points whose collision effect is showing (the values stay null).
    std::map<platform::Vec3, platform::GameObject*, PointLess> clnPosDict;
    std::map<EffectEnum, std::vector<platform::Ref<platform::GameObject>>> effectObjsDict;
    std::vector<platform::Vec3> quickness;

    void Init();
    // The effect at `pos`, hidden again after its duration for the kinds that end by
    // themselves; null for a collision already showing at exactly `pos`, or for a kind
    // without a template.
    platform::GameObject* ShowEffect(EffectEnum effectEnum, platform::Vec3 pos,
                                     std::function<void()> action = nullptr);
    // The dash effect attached to `parent` (a ball), its particles scaled with the ball.
    platform::GameObject* ShowQuicknessEffect(platform::Transform* parent);
    platform::GameObject* GetEffectObj(EffectEnum effectEnum);
    platform::GameObject* CreateEffect(EffectEnum effectEnum);

    // The template of a kind (BallConst::Effect...); null for Kill, which has none.
    static const char* TemplatePath(EffectEnum effectEnum);
    // The kind whose template is `path`; false for any other path.
    static bool FromTemplatePath(const char* path, EffectEnum& out);

private:
    platform::Routine After(float seconds, std::vector<std::function<void()>> callbacks);
};

}  // namespace Korvo::Rondafel
