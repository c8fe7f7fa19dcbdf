/*
 * Keeps a map of labels by key and moves each one every frame to where its target appears on
 * screen. Add stores the cameras and transforms and measures the label's depth once; LateUpdate
 * then projects the target through one camera and back out through the other at that depth.
 */
#include "framework/ui/HUDMgr.h"

#include "framework/common/GTransform.h"

namespace LumBasic::UI {

void HUDMgr::Add(const std::string& key, platform::Camera* tc, platform::Transform* tt,
                 platform::Camera* fc, platform::Transform* ft) {
    if (itemDic.contains(key)) return;
    Item item{key, tc, tt, fc, ft, 0};
    if (fc && ft) item.followZ = Common::GTransform::World2ScreenPos(ft->position(), fc).z;
    itemDic.emplace(key, std::move(item));
}

void HUDMgr::SetTarget(const std::string& key, platform::Transform* target) {
    if (auto it = itemDic.find(key); it != itemDic.end()) it->second.target = target;
}

const HUDMgr::Item* HUDMgr::Find(const std::string& key) const {
    auto it = itemDic.find(key);
    return it == itemDic.end() ? nullptr : &it->second;
}

// After the frame's movement, so labels sit where their objects ended up.
void HUDMgr::LateUpdate() {
    for (auto& [key, item] : itemDic) {
        // An item lacking any of its four references stays in the map but is skipped, so SetTarget
        // can supply a target later.
        if (!item.targetCamera || !item.target || !item.followCamera || !item.follow) continue;
        platform::Vec3 screen =
            Common::GTransform::World2ScreenPos(item.target->position(), item.targetCamera.get());
        item.follow->set_position(Common::GTransform::Screen2WorldPos(
            {screen.x, screen.y, item.followZ}, item.followCamera.get()));
    }
}

}  // namespace LumBasic::UI
