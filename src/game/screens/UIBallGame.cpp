/*
 * Runs the match window: it writes the leading names and the player's rank, counts in the start,
 * shows kill pictures and keeps a name tag over each ball that was given one. The match state
 * lives in the manager returned by hub(), which the methods read anew on each call and skip their
 * match work without. Tags are made by InitUiNameDict, moved by UpdataUiNamePos and hidden by
 * HideUiName, all under the same integer key that ballInputDict uses. They hang from a separate
 * canvas and not from this window, so OnClose has to destroy them itself.
 */
#include "game/screens/UIBallGame.h"

#include "framework/ui/UIMgr.h"
#include "game/arena/ArenaOutlets.h"
#include "game/arena/BallConst.h"
#include "game/arena/BallDataSystem.h"
#include "game/arena/BallGameManage.h"
#include "game/arena/BallGameScene.h"
#include "game/arena/BallInput.h"
#include "game/progression/BallPlayerPrefsManage.h"
#include "game/screens/ScreenUtil.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Screen.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(UIBallGame);

// Each lookup goes by its key string, so a renamed key must also change in the window's stored
// data. Later code tests these pointers before use, which lets a layout omit a widget.
void UIBallGame::Deserialize(const platform::Fields& f) {
    backBtn = f.Component<platform::Button>("backBtn");
    firstRankingText = f.Component<platform::Text>("firstRankingText");
    secondRankingText = f.Component<platform::Text>("secondRankingText");
    thirdlyRankingText = f.Component<platform::Text>("thirdlyRankingText");
    selfRankingText = f.Component<platform::Text>("selfRankingText");
    selfName = f.Component<platform::Text>("selfName");
    tagBacking = LoadSprite(f, "tagBacking");
    killNum = f.Component<platform::Image>("killNum");
    killSprites = LoadSprites(f, "killSprites");
    ready_Go_Animator = f.Component<platform::Animator>("ready_Go_Animator");
    uiName = f.Component<platform::Text>("uiName");
}

void UIBallGame::Start() {
    // Filled before UpdateRanling, because that call ends in ChangeTextColor, which walks this
    // list.
    names = {firstRankingText, secondRankingText, thirdlyRankingText, selfName};
    if (backBtn) backBtn->onClick.AddListener([this] { OnBackBtn(); });
    UpdateRanling();
}

void UIBallGame::OnReadyGo() {
    // The release belongs to this window: leaving the match drops it with the window.
    Invoke("GameStart", BallGameManage::kReadyGoSeconds, [this] { GameStart(); });
    // The timer above is already set at this point, so a layout with no animator still releases
    // the match on time.
    if (ready_Go_Animator) {
        ready_Go_Animator->gameObject()->SetActive(true);
        ready_Go_Animator->set_enabled(true);
        ready_Go_Animator->Play("ReadyGo");
    }
    if (auto& f = Outlets().playSound) f("readyGo");
}

void UIBallGame::GameStart() {
    if (BallGameManage* m = hub()) m->isPause = false;
    if (ready_Go_Animator) ready_Go_Animator->gameObject()->SetActive(false);
}

// Fills the three place labels from the balls' data, then the player's own line. A ranking of 0
// means not ranked yet: chairs 0, 1 and 2 then count as places 1, 2 and 3, while a ball ranked 5
// writes to no label. A label that no ball claims keeps its earlier text.
void UIBallGame::UpdateRanling() {
    BallGameManage* m = hub();
    if (!m) return;
    platform::Text* places[] = {firstRankingText, secondRankingText, thirdlyRankingText};
    for (auto& [seat, ref] : m->ballInputDict) {
        BallInput* ball = ref.get();
        if (!ball || !ball->dataSystem) continue;
        BallDataSystem& d = *ball->dataSystem;
        // Before anyone fell nobody is ranked: the first three seats stand in.
        int place = d.ranking != 0 ? d.ranking : d.chairID + 1;
        if (place >= 1 && place <= 3 && places[place - 1])
            places[place - 1]->set_text(d.selfName());
    }
    if (BallInput* self = m->selfBallInput.get(); self && self->dataSystem) {
        if (selfName) selfName->set_text(self->dataSystem->selfName());
        int rank = self->dataSystem->ranking;
        if (selfRankingText) selfRankingText->set_text(std::to_string(rank == 0 ? 1 : rank));
    }
    // Must come after the labels are written, since the colours are chosen by comparing their
    // texts.
    ChangeTextColor();
}

// Reddens the labels whose text equals the player's stored name and resets the others to white. A
// label therefore loses the red as soon as another name takes it over. With the player among the
// first three, both the place label and the own-name label match.
void UIBallGame::ChangeTextColor() {
    BallGameManage* m = hub();
    if (!m) return;
    std::string me = m->playerPrefsManage()->nowSelfName();
    for (platform::Text* t : names)
        if (t)
            t->set_color(t->text() == me ? platform::Color{1, 0.18f, 0.18f, 1}
                                         : platform::Color::white());
}

void UIBallGame::PlayKillUiAnim(int kill) {
    // The clamped count is used directly as the index, so entry 0 is not shown and ten kills need
    // a list of eleven. A count of 14 shows entry 10. If the list is too short the old picture
    // stays, but the animation still plays.
    int n = ClampKill(kill);
    if (!killNum) return;
    if (n < static_cast<int>(killSprites.size())) killNum->set_sprite(killSprites[n]);
    if (auto* anim = killNum->gameObject()->GetComponentInParent<platform::Animator>(true)) {
        anim->gameObject()->SetActive(true);
        anim->Play("Ani-Ui-JS");
    }
}

void UIBallGame::UpdataKillText(const std::string&, const std::string&) {}

// Linear in the height: 1920 pixels give 1, 960 give 0.5 and 2400 give 1.25.
float UIBallGame::NameTagScale(int height) {
    return static_cast<float>(height) / kReferenceHeight;
}

// Finds the tag canvas once and caches it: first the cached reference, then a search by name, then
// a new canvas. Returns null while there is no match scene, and InitUiNameDict then makes no tag.
platform::GameObject* UIBallGame::uiNamesParent() {
    if (_uiNamesParent) return _uiNamesParent.get();
    _uiNamesParent = platform::GameObject::Find("UiNameCanvas");
    if (_uiNamesParent) return _uiNamesParent.get();
    // The arena template brings no tag canvas: one is made on the match scene, in screen
    // pixels (no scaler), under the windows, and goes with the arena.
    BallGameManage* m = hub();
    BallGameScene* scene = m ? m->gameScene() : nullptr;
    if (!scene) return nullptr;
    platform::GameObject* g =
        platform::GameObject::Create("UiNameCanvas", scene->transform(), true);
    g->set_layer(platform::kUILayer);
    auto* canvas = g->AddComponent<platform::Canvas>();
    canvas->sortingOrder = 50;
    _uiNamesParent = g;
    return g;
}

void UIBallGame::InitUiNameDict(int key, const std::string& name) {
    platform::GameObject* parent = uiNamesParent();
    if (!uiName || !parent) return;
    // A tag is a copy of the template's label.
    platform::GameObject* tag = platform::GameObject::Create("uiName", parent->transform(), true);
    tag->set_layer(uiName->gameObject()->layer());
    auto* rt = static_cast<platform::RectTransform*>(tag->transform());
    auto* model = static_cast<platform::RectTransform*>(uiName->transform());
    // Both anchors sit at the parent's zero corner, so UpdataUiNamePos can write projected screen
    // coordinates straight into the anchored position.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = model->pivot;
    rt->sizeDelta = model->sizeDelta;
    rt->set_localScale(model->localScale());
    // A navy pill behind the name keeps it readable over water, magma and other balls.
    if (tagBacking) {
        auto* backing = tag->AddComponent<platform::Image>();
        backing->set_sprite(tagBacking.get());
        backing->type = platform::Image::Type::Sliced;
        backing->set_color({0.118f, 0.165f, 0.353f, 0.6f});
        backing->raycastTarget = false;
    }
    auto* text = tag->AddComponent<platform::Text>();
    text->fontSize = uiName->fontSize;
    text->alignment = uiName->alignment;
    text->horizontalOverflow = uiName->horizontalOverflow;
    text->set_color(uiName->color());
    text->raycastTarget = false;
    text->set_text(name);
    if (auto* outline = uiName->GetComponent<platform::Outline>()) {
        auto* o = tag->AddComponent<platform::Outline>();
        o->effectColor = outline->effectColor;
        o->effectDistance = outline->effectDistance;
    }
    // Replaces the size copied from the template, and has to follow set_text and fontSize because
    // the preferred width depends on both. At font size 40 the tag is the text width plus 36 wide
    // and 60 high.
    rt->sizeDelta = {text->preferredWidth() + 0.9f * text->fontSize, 1.5f * text->fontSize};
    rt->set_localScale(rt->localScale() * NameTagScale(platform::Screen::height()));
    // Off screen until the ball's controller places it.
    rt->set_anchoredPosition({-10000, -10000});
    tag->SetActive(true);
    // A second call with the same key replaces the tag, so a seat never keeps two.
    if (auto old = uiNameDict.find(key); old != uiNameDict.end() && old->second)
        platform::Destroy(old->second->gameObject());
    uiNameDict[key] = rt;
    // Keeps the template scale times the screen factor as a fixed base. UpdataUiNamePos multiplies
    // this base by the diameter instead of the current scale, which would compound from call to
    // call.
    uiNameScale[key] = rt->localScale().x;
}

// Places the tag at the ball's projected position and sizes it by the ball. A base of 0.5 and a
// diameter of 3 give a scale of 1.5. Without a main camera the tag stays where it was; without
// ball data it still moves but keeps its scale.
void UIBallGame::UpdataUiNamePos(int key, platform::Vec3 position) {
    auto it = uiNameDict.find(key);
    platform::Camera* cam = platform::Camera::main();
    if (it == uiNameDict.end() || !it->second || !cam) return;
    platform::Vec3 p = cam->WorldToScreenPoint(position);
    it->second->set_anchoredPosition({p.x, p.y});
    if (BallGameManage* m = hub()) {
        auto ball = m->ballInputDict.find(key);
        if (ball != m->ballInputDict.end() && ball->second && ball->second->dataSystem) {
            float k = uiNameScale[key] * ball->second->dataSystem->diameter;
            it->second->set_localScale({k, k, k});
        }
    }
}

// Only deactivates the tag and keeps its entry. Later position updates still find it, but they do
// not show it again.
void UIBallGame::HideUiName(int key) {
    auto it = uiNameDict.find(key);
    if (it != uiNameDict.end() && it->second) it->second->gameObject()->SetActive(false);
}

void UIBallGame::OnClose() {
    UIBase::OnClose();
    for (auto& [key, rt] : uiNameDict)
        if (rt) platform::Destroy(rt->gameObject());
    uiNameDict.clear();
}

void UIBallGame::OnBackBtn() {
    const ArenaOutlets& out = Outlets();
    if (out.stopMatchSounds) out.stopMatchSounds();
    if (out.sendButtonClick) out.sendButtonClick(BallConst::ButtonID_220100);
    if (BallGameManage* m = hub()) m->DestroyArena();
    // The manager is held in a local, so nothing after CloseAll reads this window's members. The
    // hall is created last, which keeps it out of that call.
    if (LumBasic::UI::UIMgr* mgr = WinMgr()) {
        mgr->CloseAll(false);
        mgr->CreateUIByPath(BallConst::UIBallHall, true);
    }
}

}  // namespace Korvo::Rondafel
