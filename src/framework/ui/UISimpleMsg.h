#pragma once
// The floating-message window: each message rises in a box of its own, a few boxes of one
// text at a time, and the boxes are reused once they have risen.
#include <deque>
#include <string>
#include <unordered_map>

#include "framework/common/ObjectPoolFactroy.h"
#include "framework/ui/UIBase.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class AssetGroup;
class GameObject;
class Transform;
}  // namespace platform

namespace LumBasic::UI {

class UISimpleMsg : public UIBase {
public:
    static constexpr float RiseY = 100;
    static constexpr float RiseSeconds = 2;

    UIType uiType() const override { return UIType::WarningUI; }
    // The opener's callback, then every box is destroyed.
    void OnClose() override;

    void OnEnable() override;
    void OnDisable() override;
    // Fields: "preSimpleMsgBox" (template path of a box), "boxParent" (object path).
    void Deserialize(const platform::Fields& f) override;

    // Shows `msg` in a rising box unless `count` boxes of that text are up already.
    void ShowSimpleMsg(const std::string& msg, int count);
    // The oldest box of `msg` goes back to the pool.
    void RemoveSimpleBox(const std::string& msg);

    // A live scene object cannot be copied here, so the box prototype is a template,
    // instantiated under `boxParent` at the template's own local position.
    std::string preSimpleMsgBox;
    platform::Ref<platform::Transform> boxParent;
    std::unordered_map<std::string, std::deque<platform::Ref<platform::GameObject>>> simpleMsgDic;
    Common::ObjectPoolFactroy<platform::Ref<platform::GameObject>> ObjectPools;

private:
    platform::Ref<platform::GameObject> CreateBox();
    void PlaceBox(platform::GameObject* box) const;

    platform::AssetGroup* boxAssets_ = nullptr;
    platform::Vec3 boxHome_{};
    bool homeKnown_ = false;
    // Pool hook tokens, in the order added: reuse test, create, recycle, give back, clear.
    int hooks_[5] = {};
    bool hooked_ = false;
};

}  // namespace LumBasic::UI
