/*
 * Scatters coins around a start point and flies them to an icon. Create, which FlyToHall also goes
 * through, instantiates the template and places it; Init then makes the coins and their scatter
 * points and passes both to PlayUIAddGoldAnim, which builds one sequence per coin and returns the
 * one landing last. Init ties the removal of the whole object to that sequence. The tweens outlive
 * these calls, so their callbacks hold Ref handles and test them before use.
 */
#include "game/screens/UIAddGoldAnim.h"

#include "framework/ui/UIMgr.h"
#include "game/arena/ArenaOutlets.h"
#include "game/arena/BallConst.h"
#include "game/arena/BallGameManage.h"
#include "game/screens/ScreenUtil.h"
#include "game/screens/UIBallHall.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(UIAddGoldAnim);

void UIAddGoldAnim::Deserialize(const platform::Fields& f) {
    gold = f.AssetPath("gold");
}

void UIAddGoldAnim::Create(platform::GameObject* parent, platform::Vec3 from,
                           platform::GameObject* target) {
    BallGameManage* manage = FindBallGameManage();
    platform::GameObject* fx =
        manage && target ? manage->CerateGameObj(BallConst::UIAddGoldAnim, parent) : nullptr;
    auto* anim = fx ? fx->GetComponent<UIAddGoldAnim>() : nullptr;
    if (!anim) return;
    // The position must be set before Init, which computes the scatter points in world space from
    // it.
    fx->transform()->set_position(from);
    anim->Init(*fx->transform(), target);
}

void UIAddGoldAnim::FlyToHall(UIBallHall& hall) {
    LumBasic::UI::UIMgr* mgr = WinMgr();
    platform::Transform* layer = mgr ? mgr->GetUIParent(LumBasic::UI::UIType::TopUI) : nullptr;
    platform::Transform* icon = hall.goldBtn ? hall.goldBtn->transform()->Find("coin") : nullptr;
    if (layer && icon) Create(layer->gameObject(), layer->position(), icon->gameObject());
}

void UIAddGoldAnim::Init(platform::Transform& birthTran, platform::GameObject* uiTargetObj) {
    BallGameManage* manage = FindBallGameManage();
    if (!manage || !uiTargetObj) {
        platform::Destroy(birthTran.gameObject());
        return;
    }
    std::vector<platform::Vec3> points;
    for (int i = 0; i < kCoins; ++i) {
        platform::GameObject* coin = manage->CerateGameObj(gold, birthTran.gameObject());
        // The point lies along the current up direction, and the 18 degree turn ending each pass
        // spreads the coins over a full circle: 20 * 18 = 360. Points are world positions, so
        // later turns do not move them.
        points.push_back(birthTran.position() +
                         birthTran.up() * (platform::Random::Range(1.5f, 2.0f) * kUnit));
        if (coin) {
            coin->set_layer(platform::kUILayer);
            coin->transform()->set_localPosition({0, 0, 0});
        }
        birthTran.set_localEulerAngles(birthTran.localEulerAngles() + platform::Vec3{0, 0, 18});
    }
    platform::Sequence* last = PlayUIAddGoldAnim(birthTran, points, *uiTargetObj->transform());
    platform::Ref<platform::GameObject> self = birthTran.gameObject();
    // Null means there was no coin to fly, so there is nothing to wait for and the object goes at
    // once.
    if (last)
        last->OnComplete([self] {
            if (self) platform::Destroy(self.get());
        });
    else
        platform::Destroy(birthTran.gameObject());
}

platform::Sequence* UIAddGoldAnim::PlayUIAddGoldAnim(platform::Transform& t,
                                                     const std::vector<platform::Vec3>& targetPoss,
                                                     platform::Transform& targetTran) {
    platform::Sequence* longest = nullptr;
    float longestD = -1;
    // Read once, so the coins head for where the icon stands now even if it moves during the
    // flight.
    platform::Vec3 target = targetTran.position();
    platform::Ref<platform::Transform> goldTran = &targetTran;
    for (int i = 0; i < t.childCount() && i < static_cast<int>(targetPoss.size()); ++i) {
        platform::Transform* coin = t.GetChild(i);
        float d = platform::Random::Range(0.1f, 0.7f);
        // Shrinking starts 0.05 s before landing: with d = 0.3 the flight ends at 0.4 + 0.3 = 0.7
        // s and the scaling begins at 0.65 s.
        platform::DOScale(coin, 0.0f, 0.2f)->SetDelay(d + 0.35f);
        platform::Sequence* s = platform::Tweens::NewSequence();
        s->Append(platform::DOMove(coin, targetPoss[i], 0.4f));
        s->Append(platform::DOMove(coin, target, d));
        s->SetTarget(coin);
        s->OnComplete([goldTran] {
            if (goldTran) PlayUIGoldScaleAnim(*goldTran);
        });
        if (d > longestD) longestD = d, longest = s;
    }
    return longest;
}

void UIAddGoldAnim::PlayUIGoldScaleAnim(platform::Transform& goldTran) {
    if (auto& play = Outlets().playSound) play("gold");
    // Coins can land less than the 0.04 s of a pulse apart, so a pulse still running is completed
    // before the next one starts.
    platform::DOComplete(&goldTran);
    platform::Sequence* s = platform::Tweens::NewSequence();
    s->Append(platform::DOScale(&goldTran, 0.7f, 0.03f));
    s->Append(platform::DOScale(&goldTran, 1.0f, 0.01f));
    s->SetTarget(&goldTran);
}

}  // namespace Korvo::Rondafel
