#pragma once
// Keeps UI labels on 3D objects: each item moves its `follow` transform, seen by the UI's
// camera at a constant depth, to where its `target` appears through the scene camera.
#include <map>
#include <string>

#include "framework/common/MonoSingletion.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace LumBasic::UI {

class HUDMgr : public Common::MonoSingletion<HUDMgr> {
public:
    struct Item {
        std::string key;
        platform::Ref<platform::Camera> targetCamera;
        platform::Ref<platform::Transform> target;
        platform::Ref<platform::Camera> followCamera;
        platform::Ref<platform::Transform> follow;
        float followZ = 0;  // the follow object's screen depth when it was added
    };

    // Ignored when the key exists already.
    void Add(const std::string& key, platform::Camera* tc, platform::Transform* tt,
             platform::Camera* fc, platform::Transform* ft);
    void Remove(const std::string& key) { itemDic.erase(key); }
    void SetTarget(const std::string& key, platform::Transform* target);
    void Clear() { itemDic.clear(); }
    const Item* Find(const std::string& key) const;

    void LateUpdate() override;

private:
    std::map<std::string, Item> itemDic;
};

}  // namespace LumBasic::UI
