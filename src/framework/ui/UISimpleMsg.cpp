/*
 * Shows short texts in boxes that rise and then return to a pool. ShowSimpleMsg takes a box from
 * ObjectPools, whose behaviour comes from the hooks added in OnEnable, queues it under its text
 * and starts the rise; when that completes, RemoveSimpleBox gives the box back. OnClose empties
 * both the pool and the queues.
 */
#include "framework/ui/UISimpleMsg.h"

#include <vector>

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"
#include "platform/assets/AssetGroup.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/Text.h"

namespace LumBasic::UI {

PLATFORM_COMPONENT(UISimpleMsg);

using platform::GameObject;
using platform::Ref;

void UISimpleMsg::OnEnable() {
    if (hooked_) return;
    hooked_ = true;
    // An inactive box is a free one: the give-back hook below deactivates it, and PlaceBox
    // activates it again on reuse.
    hooks_[0] =
        ObjectPools.OnIfSpawn.Add([](Ref<GameObject> box) { return box && !box->activeSelf(); });
    hooks_[1] = ObjectPools.OnSpawning.Add([this] { return CreateBox(); });
    hooks_[2] = ObjectPools.OnCycleSpawning.Add([this](Ref<GameObject> box) {
        if (box) PlaceBox(box.get());
    });
    hooks_[3] = ObjectPools.OnRemoveing.Add([](Ref<GameObject> box) {
        if (box) box->SetActive(false);
    });
    hooks_[4] = ObjectPools.OnClearAll.Add([](std::vector<Ref<GameObject>>& boxes) {
        for (auto& box : boxes)
            if (box) platform::Destroy(box.get());
    });
}

void UISimpleMsg::OnDisable() {
    if (!hooked_) return;
    hooked_ = false;
    ObjectPools.OnIfSpawn.Remove(hooks_[0]);
    ObjectPools.OnSpawning.Remove(hooks_[1]);
    ObjectPools.OnCycleSpawning.Remove(hooks_[2]);
    ObjectPools.OnRemoveing.Remove(hooks_[3]);
    ObjectPools.OnClearAll.Remove(hooks_[4]);
}

Ref<GameObject> UISimpleMsg::CreateBox() {
    auto* tpl = boxAssets_ ? boxAssets_->Load<platform::Template>(preSimpleMsgBox) : nullptr;
    GameObject* box = tpl ? platform::Instantiate(*tpl, boxParent.get(), boxAssets_) : nullptr;
    if (!box) {
        XDebug::LogError("UISimpleMsg: no message box template " + preSimpleMsgBox, LogHelper::SYS);
        return {};
    }
    // The home position is read from the first box before a tween moves it. PlaceBox restores it,
    // as a reused box would otherwise start where its last rise ended.
    if (!homeKnown_) {
        boxHome_ = box->transform()->localPosition();
        homeKnown_ = true;
    }
    PlaceBox(box);
    return Ref<GameObject>(box);
}

void UISimpleMsg::PlaceBox(GameObject* box) const {
    box->transform()->SetParent(boxParent.get(), false);
    box->transform()->set_localPosition(boxHome_);
    box->transform()->set_localScale({1, 1, 1});
    box->SetActive(true);
}

void UISimpleMsg::ShowSimpleMsg(const std::string& msg, int count) {
    auto& queue = simpleMsgDic[msg];
    // Counts only boxes of this same text, so other messages do not use up the limit; a count of 0
    // shows nothing.
    if (static_cast<int>(queue.size()) >= count) return;
    Ref<GameObject> box = ObjectPools.SpawnObject();
    if (!box) return;  // no template, or the window is disabled
    if (auto* text = box->GetComponentInChildren<platform::Text>(true)) text->set_text(msg);
    queue.push_back(box);
    // The text is captured by value because the caller's string may be gone when the rise ends.
    // Each rise lasts equally long, so the front of the queue, the oldest box, is the one due.
    platform::DOLocalMoveY(box->transform(), RiseY, RiseSeconds)->OnComplete([this, msg] {
        RemoveSimpleBox(msg);
    });
}

void UISimpleMsg::RemoveSimpleBox(const std::string& msg) {
    auto it = simpleMsgDic.find(msg);
    // An unknown text or an empty queue is ignored, as after OnClose has cleared the map.
    if (it == simpleMsgDic.end() || it->second.empty()) return;
    Ref<GameObject> box = it->second.front();
    it->second.pop_front();
    ObjectPools.RemoveObject(box);
}

void UISimpleMsg::OnClose() {
    UIBase::OnClose();
    ObjectPools.ClearPools();
    // The boxes are gone: their queues must not hold back the texts of a reopened window.
    simpleMsgDic.clear();
}

void UISimpleMsg::Deserialize(const platform::Fields& f) {
    preSimpleMsgBox = f.AssetPath("preSimpleMsgBox");
    // Without a group in the fields, box templates come from the shared Resources group; without
    // "boxParent", boxes go under the window itself.
    boxAssets_ = f.group() ? f.group() : &platform::Resources::Group();
    GameObject* parent = f.Has("boxParent") ? f.Object("boxParent") : nullptr;
    boxParent = parent ? parent->transform() : transform();
}

}  // namespace LumBasic::UI
