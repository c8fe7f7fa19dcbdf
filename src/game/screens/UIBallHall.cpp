/*
 * Runs the hall window: the turntable with the selected dress, the name field, the gold balance,
 * the gift box countdown and the buttons to the other windows and the match. Start builds the
 * preview stage first, since the drag handler and the models depend on it. Saved choices are read
 * from the preferences behind hub(), and the skin and sign-in windows report back through
 * OnCloseCall so the hall can read them again. Update polls the gold and the gift box timer. The
 * stage is given up in ReleasePreview, after which the methods that use showModelObj do nothing.
 */
#include "game/screens/UIBallHall.h"

#include <cstdio>

#include "framework/ui/UIMgr.h"
#include "game/arena/ArenaOutlets.h"
#include "game/arena/BallConst.h"
#include "game/arena/BallData.h"
#include "game/arena/BallGameManage.h"
#include "game/progression/BallPlayerPrefsManage.h"
#include "game/progression/ShopInfo.h"
#include "game/progression/ShopInfoLevel.h"
#include "game/screens/ModelPreview.h"
#include "game/screens/ScreenUtil.h"
#include "game/screens/UIAddGoldAnim.h"
#include "game/screens/UIDragRelay.h"
#include "game/screens/progression/GifBoxBtnPanle.h"
#include "game/screens/progression/UIBallSkin.h"
#include "game/screens/progression/UISign_In.h"
#include "platform/app/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(UIBallHall);

// Constructor and destructor are defined here, where ModelPreview is a complete type, because
// destroying the unique_ptr in preview_ needs that.
UIBallHall::UIBallHall() = default;
UIBallHall::~UIBallHall() = default;

void UIBallHall::Deserialize(const platform::Fields& f) {
    gameStartBtn = f.Component<platform::Button>("gameStartBtn");
    backBtn = f.Component<platform::Button>("backBtn");
    goldBtn = f.Component<platform::Button>("goldBtn");
    signInBtn = f.Component<platform::Button>("signInBtn");
    skinBtn = f.Component<platform::Button>("skinBtn");
    giftBoxBtn = f.Component<platform::Button>("giftBoxBtn");
    signInMake = f.Object("signInMake");
    skinBtnMark = f.Object("skinBtnMark");
    gifBoxBtnPanle = f.Component<GifBoxBtnPanle>("gifBoxBtnPanle");
    rawImage = f.Component<platform::RawImage>("rawImage");
    giftBoxBtnSprite_1 = LoadSprite(f, "giftBoxBtnSprite_1");
    giftBoxBtnSprite_2 = LoadSprite(f, "giftBoxBtnSprite_2");
    giftBoxTime = f.Component<platform::Text>("giftBoxTime");
    giftBoxAnim = f.Component<platform::Animator>("giftBoxAnim");
    giftBoxParticleSys = f.Object("giftBoxParticleSys");
    selfNameInputField = f.Component<platform::InputField>("selfNameInputField");
    goldText = f.Component<platform::Text>("goldText");
}

void UIBallHall::Start() {
    InitInputField();
    InitShowModelObj();
    InitButton();
    Init3DRotation();
    UpdateModel();
    UpdateSkinBtnMark();
    UpdateSignInMake();
    if (BallGameManage* m = hub(); m && m->isBureauAddGold) UIAddGoldAnim::FlyToHall(*this);
}

void UIBallHall::InitInputField() {
    BallGameManage* m = hub();
    if (!m || !selfNameInputField) return;
    std::string name = m->playerPrefsManage()->nowSelfName();
    // The stored name "Me" is treated as no name chosen, so the field keeps the content it was
    // laid out with.
    if (name != "Me") selfNameInputField->set_text(name);
    selfNameInputField->onEndEdit.AddListener([this](const std::string& t) { OnInputField(t); });
}

void UIBallHall::OnInputField(const std::string& text) {
    // Clearing the field does not erase the saved name; the previous one stays in use.
    if (text.empty()) return;
    if (BallGameManage* m = hub()) m->playerPrefsManage()->set_nowSelfName(text);
}

void UIBallHall::InitShowModelObj() {
    // The turntable: the selected dress on a stage of its own, drawn into the raw image.
    preview_ = std::make_unique<ModelPreview>("ShowModelObj", kPlayerLayer, platform::Vec3{},
                                              platform::Quat::Euler(0, 150, 0), rawImage);
    // The stage is the parent of the dress models and the object that drags rotate, so it must
    // exist before UpdateModel runs.
    showModelObj = preview_->stage();
}

void UIBallHall::InitButton() {
    if (skinBtn) skinBtn->onClick.AddListener([this] { OnSkinBtn(); });
    if (goldBtn) goldBtn->onClick.AddListener([this] { OnSkinBtn(); });
    if (gameStartBtn) gameStartBtn->onClick.AddListener([this] { OnGameStartBtn(); });
    if (backBtn) backBtn->onClick.AddListener([this] { OnBackBtn(); });
    if (giftBoxBtn) giftBoxBtn->onClick.AddListener([this] { OnGiftBoxBtn(); });
    if (signInBtn) signInBtn->onClick.AddListener([this] { OnSignInBtn(); });
}

void UIBallHall::Init3DRotation() {
    if (!rawImage) return;
    auto* relay = rawImage->GetComponent<UIDragRelay>();
    // An existing relay is reused, so the image does not get a second one.
    if (!relay) relay = rawImage->gameObject()->AddComponent<UIDragRelay>();
    relay->onDrag = [this](platform::PointerEventData& e) {
        // Checked at drag time and not at setup, because the handler can outlive the stage once
        // ReleasePreview has cleared it.
        if (!showModelObj) return;
        // The horizontal mouse axis: a tenth of the pointer's movement in pixels.
        float mouseX = e.delta.x * 0.1f;
        platform::Transform* t = showModelObj->transform();
        // A drag of 20 pixels to the right gives mouseX 2 and turns the stage by -10 degrees
        // around its own vertical axis. The turn is added to the current rotation, so successive
        // drags accumulate.
        t->set_localRotation(t->localRotation() *
                             platform::Quat::AngleAxis(-5 * mouseX, {0, 1, 0}));
    };
}

// Rebuilds the whole dress from the saved selection. The old models go first, otherwise the new
// ones would stand inside them; with no data table the stage is left empty. The stage itself
// stays, and so does the angle the player turned it to.
void UIBallHall::UpdateModel() {
    for (auto& g : showModel)
        if (g) platform::Destroy(g.get());
    showModel.clear();
    BallGameManage* m = hub();
    BallData* data = m ? m->ballData() : nullptr;
    if (!data) return;
    BallPlayerPrefsManage* prefs = m->playerPrefsManage();
    SelectObj(prefs->GetNowObj(SkinSelectEnum::Person), data->PersonShopInfos,
              SkinSelectEnum::Person);
    std::string car = prefs->GetNowObj(SkinSelectEnum::Car);
    SelectObj(car, data->CarShopInfos, SkinSelectEnum::Car);
    ChangeShowModelScale(car);
    SelectObj(prefs->GetNowObj(SkinSelectEnum::Tail), data->TailShopInfos, SkinSelectEnum::Tail);
}

// Looks through the levels for the saved sprite name and builds the first match. An unknown name
// builds nothing and leaves the recorded choice of that kind as it was. The pointer passed on
// refers to the table's own element, so the table must not be resized while it is held.
void UIBallHall::SelectObj(const std::string& nowName, std::vector<ShopInfoLevel>& levels,
                           SkinSelectEnum kind) {
    for (ShopInfoLevel& level : levels)
        for (ShopInfo& skin : level.shopInfos)
            if (skin.spriteName() == nowName) {
                CreateModel(&skin, kind);
                return;
            }
}

// The conditional picks which of the three members receives the pointer. It is recorded before the
// checks below, so a skin with an empty obj still counts as the current one although no model
// appears.
void UIBallHall::CreateModel(ShopInfo* info, SkinSelectEnum kind) {
    (kind == SkinSelectEnum::Person ? nowPersonShopInfo
     : kind == SkinSelectEnum::Car  ? nowCarShopInfo
                                    : nowTailShopInfo) = info;
    BallGameManage* m = hub();
    if (!m || !showModelObj || info->obj.empty()) return;
    platform::GameObject* model = m->CerateGameObj(info->obj, showModelObj.get());
    if (!model) return;
    if (preview_) preview_->Adopt(model);  // the trail too: the preview shows the whole dress
    showModel.push_back(model);
}

void UIBallHall::ChangeShowModelScale(const std::string& carName) {
    if (!showModelObj) return;
    platform::Transform* t = showModelObj->transform();
    // These three cars are shown at 0.7 size and raised by 0.26. The change is made on the stage,
    // so it covers the whole dress, and the other branch restores the normal values when a
    // different car is selected.
    bool small =
        carName == "CarLevel_2_4" || carName == "CarLevel_3_2" || carName == "CarLevel_3_3";
    t->set_position(small ? platform::Vec3{0, 0.26f, 0} : platform::Vec3{0, 0, 0});
    float s = small ? 0.7f : 1.0f;
    t->set_localScale({s, s, s});
}

void UIBallHall::UpdateSkinBtnMark() {
    BallGameManage* m = hub();
    if (!m || !skinBtnMark) return;
    BallPlayerPrefsManage* prefs = m->playerPrefsManage();
    bool affordable = false;
    for (ShopInfo* s : prefs->GetDidntBuyObjs())
        if (s->gold <= prefs->Gold()) affordable = true;
    skinBtnMark->SetActive(affordable);
}

void UIBallHall::UpdateSignInMake() {
    if (!signInMake) return;
    platform::DateTime signed_ = BallPlayerPrefsManage::GetDate("SignData");
    platform::DateTime now = platform::Clock::Now();
    // Compares calendar days, not elapsed time: a sign-in at 23:50 no longer counts at 00:10. The
    // mark is only ever hidden here; on another day its state is left alone.
    if (signed_.Year() == now.Year() && signed_.Month() == now.Month() &&
        signed_.Day() == now.Day())
        signInMake->SetActive(false);
}

// Opened by both the skin and the gold button. The refresh waits for the close callback, so it
// sees whatever selection and balance the preferences hold by then.
void UIBallHall::OnSkinBtn() {
    if (auto& f = Outlets().sendEvent) f("skin");
    if (auto* w =
            WinMgr() ? WinMgr()->CreateUIByPath<UIBallSkin>(BallConst::UIBallSkin, true) : nullptr)
        w->OnCloseCall = [this] {
            UpdateModel();
            UpdateSkinBtnMark();
        };
}

void UIBallHall::OnSignInBtn() {
    if (auto* w =
            WinMgr() ? WinMgr()->CreateUIByPath<UISign_In>(BallConst::UISign_In, true) : nullptr)
        w->OnCloseCall = [this] {
            UpdateModel();
            UpdateSignInMake();
        };
}

void UIBallHall::OnGiftBoxBtn() {
    if (_isForbiddenGiftBoxBtn) return;
    if (auto& f = Outlets().sendEvent) f("coin");
    // The animator's enabled flag doubles as the sign that the box is ready, and the panel is told
    // so here.
    if (gifBoxBtnPanle) gifBoxBtnPanle->Init(giftBoxAnim && giftBoxAnim->enabled(), this);
}

// Back in the hall ends the application; no other window is opened.
void UIBallHall::OnBackBtn() {
    platform::Application::Quit(platform::Application::kExitOk);
}

// UpdateGiftBoxTime can call this on every frame, so an unchanged value returns before the image
// lookup. The flag is stored even if the button has no image, since OnGiftBoxBtn relies on it.
void UIBallHall::set_isForbiddenGiftBoxBtn(bool value) {
    if (value == _isForbiddenGiftBoxBtn) return;
    if (giftBoxBtn)
        if (auto* img = giftBoxBtn->GetComponent<platform::Image>())
            img->set_sprite(value ? giftBoxBtnSprite_2 : giftBoxBtnSprite_1);
    _isForbiddenGiftBoxBtn = value;
}

// Fractions are cut off and negative times become zero: 125.9 gives 02:05 and -3 gives 00:00.
// Minutes are taken modulo 60, so both fields stay at two digits and fit the buffer.
std::string UIBallHall::CountdownText(double totalSeconds) {
    long s = totalSeconds > 0 ? static_cast<long>(totalSeconds) : 0;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld", s / 60 % 60, s % 60);
    return buf;
}

// The balance is read again on every update, so code that changes the gold need not notify the
// hall.
void UIBallHall::Update() {
    UpdateGiftBoxTime();
    if (goldText)
        if (BallGameManage* m = hub())
            goldText->set_text(std::to_string(m->playerPrefsManage()->Gold()));
}

// Switches the gift box between waiting and ready, using the animator's enabled flag as the stored
// state. The effects of a switch therefore run once, while the countdown is rewritten on each
// call. Nothing is touched while isOnAwardWindow is set.
void UIBallHall::UpdateGiftBoxTime() {
    if (isOnAwardWindow) return;
    BallGameManage* m = hub();
    if (!m) return;
    BallPlayerPrefsManage* prefs = m->playerPrefsManage();
    platform::DateTime now = platform::Clock::Now();
    bool ready = giftBoxAnim && giftBoxAnim->enabled();
    if (m->awardTargetTime >= now) {
        if (ready) {
            giftBoxAnim->set_enabled(false);
            // Disabling the animator stops it wherever the swing happens to be, so the box is set
            // upright by hand.
            giftBoxAnim->transform()->set_localRotation(platform::Quat::identity());
            if (giftBoxParticleSys) giftBoxParticleSys->SetActive(false);
        }
        platform::TimeSpan left = m->awardTargetTime - now;
        if (prefs->isWatchAwardVideo()) set_isForbiddenGiftBoxBtn(left.Minutes() > 8);
        prefs->set_awardResidueMinutes(static_cast<float>(left.TotalMinutes()));
        if (giftBoxTime) giftBoxTime->set_text(CountdownText(left.TotalSeconds()));
        if (gifBoxBtnPanle && gifBoxBtnPanle->timeText)
            gifBoxBtnPanle->timeText->set_text(CountdownText(left.TotalSeconds()));
    } else if (giftBoxAnim && !ready) {
        if (gifBoxBtnPanle) {
            gifBoxBtnPanle->InitButton(true);
            if (gifBoxBtnPanle->timeText) gifBoxBtnPanle->timeText->set_text("00:00");
        }
        if (giftBoxTime) giftBoxTime->set_text("00:00");
        giftBoxAnim->set_enabled(true);
        if (giftBoxParticleSys) giftBoxParticleSys->SetActive(true);
    } else if (!giftBoxAnim && giftBoxTime) {
        giftBoxTime->set_text("00:00");
    }
}

void UIBallHall::OnGameStartBtn() {
    if (BallGameManage* m = hub()) m->StartMatch();
}

void UIBallHall::Clera() {
    Close();
    ReleasePreview();
}

// preview_ is kept, so Release can be called twice, once through Clera and again through
// OnDestroy. Clearing showModelObj makes late drags and model changes return early.
void UIBallHall::ReleasePreview() {
    if (preview_) preview_->Release();
    showModelObj = nullptr;
}

void UIBallHall::OnDestroy() {
    ReleasePreview();
    UIBase::OnDestroy();
}

}  // namespace Korvo::Rondafel
