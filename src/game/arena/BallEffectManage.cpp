/*
 * Shows particle effects from pools that grow on demand. ShowEffect and ShowQuicknessEffect take
 * an inactive object through GetEffectObj, which falls back to CreateEffect, then place it and
 * activate it. The active flag is the only mark of use, so hiding an object is what returns it to
 * its pool. CreateEffect also records the duration that ShowEffect waits for and the particle
 * scales that ShowQuicknessEffect multiplies.
 */
#include "game/arena/BallEffectManage.h"

#include <string>

#include "game/arena/BallConst.h"
#include "game/arena/BallGameManage.h"
#include "game/arena/NameTable.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(BallEffectManage);

namespace {

// Indexed by the numeric value of EffectEnum, so the order here must follow the enum. The null at
// index 2 is Kill.
constexpr const char* kTemplates[kEffectEnumCount] = {
    BallConst::EffectBirth,     BallConst::EffectColloision, nullptr,
    BallConst::EffectWater,     BallConst::EffectMagma,      BallConst::EffectWin,
    BallConst::EffectQuickness, BallConst::EffectFireworks,  BallConst::EffectFallSmog,
};

// The kinds that end by themselves; the others stay until their owner hides them.
bool HidesItself(EffectEnum e) {
    // Win, Quickness and Fireworks fall to the default and stay visible. A new kind does the same
    // until it is listed here.
    switch (e) {
        case EffectEnum::Birth:
        case EffectEnum::Colloision:
        case EffectEnum::Kill:
        case EffectEnum::Water:
        case EffectEnum::Magma:
        case EffectEnum::FallSmog:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Values outside the table give null, just like a kind without a template, so callers need a
// single check.
const char* BallEffectManage::TemplatePath(EffectEnum e) {
    int i = static_cast<int>(e);
    return i >= 0 && i < kEffectEnumCount ? kTemplates[i] : nullptr;
}

// Leaves out untouched when the path is not found.
bool BallEffectManage::FromTemplatePath(const char* path, EffectEnum& out) {
    int i = FindName(kTemplates, path);
    if (i < 0) return false;
    out = static_cast<EffectEnum>(i);
    return true;
}

// Indexing the map creates an empty pool for each kind.
void BallEffectManage::Init() {
    for (int i = 0; i < kEffectEnumCount; ++i)
        effectObjsDict[static_cast<EffectEnum>(i)];
}

platform::GameObject* BallEffectManage::ShowEffect(EffectEnum e, platform::Vec3 pos,
                                                   std::function<void()> action) {
    // Both balls of a contact report it; one effect shows.
    if (e == EffectEnum::Colloision && clnPosDict.count(pos)) return nullptr;
    // When no object can be had, as for Kill, the method ends here and action is never called. The
    // same holds for a repeated collision above.
    platform::GameObject* obj = GetEffectObj(e);
    if (!obj) return nullptr;
    obj->transform()->set_position(pos);
    obj->transform()->set_localRotation(platform::Quat::identity());
    obj->SetActive(true);

    // Run in this order once the wait is over: hide the object, free the contact point, then call
    // the caller's action. The action can thus already reuse both.
    std::vector<std::function<void()>> callbacks;
    if (HidesItself(e)) {
        // A Ref is captured instead of the raw pointer because the object may be destroyed during
        // the wait.
        platform::Ref<platform::GameObject> ref = obj;
        callbacks.push_back([ref] {
            if (ref) ref->SetActive(false);
        });
    }
    if (e == EffectEnum::Colloision) {
        // The key blocks a second collision effect at exactly these coordinates until the callback
        // erases it; a point that differs in any component counts as new.
        clnPosDict[pos] = nullptr;
        callbacks.push_back([this, pos] { clnPosDict.erase(pos); });
    }
    if (action) callbacks.push_back(std::move(action));
    // The duration was stored when the first object of this kind was created. An action also runs
    // for kinds that stay visible, after one duration.
    if (!callbacks.empty()) StartRoutine(After(effectDurationDict[e], std::move(callbacks)));
    return obj;
}

// The callbacks are taken by value so that they live in the coroutine across the wait, after
// ShowEffect has returned.
platform::Routine BallEffectManage::After(float seconds,
                                          std::vector<std::function<void()>> callbacks) {
    co_await platform::Wait::Seconds(seconds);
    for (auto& cb : callbacks)
        cb();
}

platform::GameObject* BallEffectManage::ShowQuicknessEffect(platform::Transform* parent) {
    platform::GameObject* obj = GetEffectObj(EffectEnum::Quickness);
    if (!obj || !parent) return obj;
    platform::Transform* t = obj->transform();
    t->SetParent(parent, false);
    t->set_localScale(platform::Vec3::one());
    t->set_localPosition(platform::Vec3::zero());
    t->set_localRotation(platform::Quat::identity());
    // Scales are computed from the recorded template scales and not from the current ones, so
    // reuse on another ball does not compound. A child recorded at 0.5 on a ball of scale 1.2 gets
    // 0.6.
    float ballScale = parent->localScale().x;
    auto systems = obj->GetComponentsInChildren<platform::ParticleSystem>(true);
    // Entry 0 is left out and keeps its scale. The second bound guards against more systems than
    // recorded scales.
    for (size_t i = 1; i < systems.size() && i < quickness.size(); ++i)
        systems[i]->transform()->set_localScale(quickness[i] * ballScale);
    obj->SetActive(true);
    return obj;
}

// Skips references whose object is gone. The result is still inactive, so the caller must activate
// it before asking again, or it gets the same object twice.
platform::GameObject* BallEffectManage::GetEffectObj(EffectEnum e) {
    for (auto& ref : effectObjsDict[e])
        if (ref && !ref->activeSelf()) return ref.get();
    return CreateEffect(e);
}

platform::GameObject* BallEffectManage::CreateEffect(EffectEnum e) {
    const char* path = TemplatePath(e);
    if (!path || !gameManage) return nullptr;
    platform::GameObject* obj = gameManage->CerateGameObj(path, nullptr);
    if (!obj) return nullptr;
    obj->transform()->SetParent(transform(), true);
    obj->SetActive(false);
    auto& pool = effectObjsDict[e];
    // Measured once per kind. Without a particle system on the root the duration is 0, so a
    // self-hiding effect goes away after a zero-second wait.
    if (!effectDurationDict.count(e)) {
        auto* root = obj->GetComponent<platform::ParticleSystem>();
        if (!root)
            platform::Log::Warning(std::string(path) + " has no particle system on its root");
        effectDurationDict[e] = root ? root->main.duration : 0;
    }
    // Taken from the first object while the pool is empty, before ShowQuicknessEffect has scaled
    // anything, so these are the template's own values.
    if (e == EffectEnum::Quickness && pool.empty()) {
        quickness.clear();
        for (auto* ps : obj->GetComponentsInChildren<platform::ParticleSystem>(true))
            quickness.push_back(ps->transform()->localScale());
    }
    pool.push_back(obj);
    return obj;
}

}  // namespace Korvo::Rondafel
