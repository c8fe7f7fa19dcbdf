/*
 * Runs a seven-day sign-in calendar on the stored count of signed days and the date of the last
 * signing. Awake ties the child objects to days, then Start loads the stored values, restarts a
 * finished cycle and marks the day that can be claimed. A click on that day goes through
 * OnSignClick, which repaints the day, stores the new count and date, and pays the gift. signNum
 * is both the number of signed days and the zero-based index of the next one, so steps that use it
 * depend on whether they run before or after its increment.
 */
#include "game/screens/progression/SignView.h"

#include <cmath>

#include "game/arena/BallGameManage.h"
#include "game/progression/BallPlayerPrefsManage.h"
#include "game/screens/ScreenUtil.h"
#include "platform/core/Clock.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(SignView);

using platform::PlayerPrefs;

namespace {

// Looks only at direct children and returns the first with that name, or null when there is none
// or `t` is null.
platform::Transform* Child(platform::Transform* t, const char* name) {
    for (int i = 0; t && i < t->childCount(); ++i)
        if (t->GetChild(i)->gameObject()->name() == name) return t->GetChild(i);
    return nullptr;
}

}  // namespace

void SignView::Deserialize(const platform::Fields& f) {
    toDaySprite = LoadSprite(f, "toDaySprite");
    oldSprite = LoadSprite(f, "oldSprite");
    f.Get("toDayColor", toDayColor);
    f.Get("oldColor", oldColor);
    effectObj = f.AssetPath("effectObj");
}

// Child order decides the day: child 0 is day 1. Fewer than seven children leave the remaining
// slots empty, which is why the other methods test each button and toggle before use.
void SignView::Awake() {
    platform::Transform* t = transform();
    for (int i = 0; i < kDays && i < t->childCount(); ++i) {
        platform::Transform* day = t->GetChild(i);
        buttons[i] = day->gameObject()->GetComponent<platform::Button>();
        if (day->childCount() > 0)
            toggles[i] = day->GetChild(0)->gameObject()->GetComponent<platform::Toggle>();
        // DayLabel finds the text through toggles[i], so the toggle has to be stored first.
        if (platform::Text* text = DayLabel(i)) text->set_text("Day" + std::to_string(i + 1));
        if (buttons[i])
            buttons[i]->onClick.AddListener([this, i] {
                // A day whose toggle is already on is ignored here; OnSignClick then refuses every
                // day but the next one.
                if (toggles[i] && !toggles[i]->isOn()) OnSignClick(i);
            });
    }
}

// The date is read once, and `today` serves every later check and the stored signing date.
// NeedClean compares signData with today, so both must be set before it is called.
void SignView::Start() {
    today = platform::Clock::Now();
    signData = BallPlayerPrefsManage::GetDate(SignDataPrefs);
    if (NeedClean()) {
        PlayerPrefs::DeleteKey(SignNumPrefs);
        PlayerPrefs::DeleteKey(SignDataPrefs);
        // The loaded date is dropped along with the stored one; otherwise a damaged count found on
        // the day of signing would still block day 1 until tomorrow.
        signData = platform::DateTime::MinValue();
    }
    signNum = PlayerPrefs::GetInt(SignNumPrefs, 0);
    // With 3 days signed, the last of them yesterday, index 3 (day 4) is marked. Nothing is marked
    // when today is already signed.
    if (!IsSameDay(signData, today) && signNum < kDays) {
        Paint(signNum, toDaySprite.get(), toDayColor);
        MarkClaimable(signNum);
    }
    RefreshView();
}

// The scale swings between 0.94 and 1.06 about 1.2 times a second. Unscaled time keeps the pulse
// independent of the game's time scale.
void SignView::Update() {
    if (claimable_ < 0 || !buttons[claimable_]) return;
    float k = 1 + 0.06f * std::sin(platform::Time::unscaledTime() * 2 * 3.14159265f * 1.2f);
    buttons[claimable_]->transform()->set_localScale({k, k, 1});
}

platform::Text* SignView::DayLabel(int i) const {
    if (i < 0 || i >= kDays || !toggles[i]) return nullptr;
    platform::Transform* label = Child(toggles[i]->transform(), "dayText");
    return label ? label->gameObject()->GetComponent<platform::Text>() : nullptr;
}

// Puts the previous day's scale and "DayN" label back before moving the mark, since Update touches
// only the current one and would leave the old button at its last pulse size. Passing -1 just
// clears the mark.
void SignView::MarkClaimable(int i) {
    if (claimable_ >= 0) {
        if (buttons[claimable_]) buttons[claimable_]->transform()->set_localScale({1, 1, 1});
        if (platform::Text* text = DayLabel(claimable_))
            text->set_text("Day" + std::to_string(claimable_ + 1));
    }
    claimable_ = i;
    if (platform::Text* text = DayLabel(i)) text->set_text(kClaimText);
}

bool SignView::IsSameDay(platform::DateTime t1, platform::DateTime t2) {
    return t1.Year() == t2.Year() && t1.Month() == t2.Month() && t1.Day() == t2.Day();
}

bool SignView::NeedClean() const {
    const int stored = PlayerPrefs::GetInt(SignNumPrefs, 0);
    // A negative count is damage (no cycle ever gets there): it starts a new cycle instead
    // of leaving the calendar with no day to claim.
    if (stored < 0) {
        platform::Log::Warning("the stored sign-in count " + std::to_string(stored) +
                               " is damaged; the sign-in calendar starts a new cycle");
        return true;
    }
    // A full count of 7 is kept for the rest of the day on which day 7 was signed, so the calendar
    // shows all days signed; the new cycle starts on a later date.
    return !IsSameDay(signData, today) && stored > kDays - 1;
}

void SignView::RefreshView() {
    for (int i = 0; i < signNum && i < kDays; ++i) {
        if (!toggles[i]) continue;
        toggles[i]->set_isOn(true);
        if (platform::Transform* shadow = Child(toggles[i]->transform(), "ShadowImage"))
            shadow->gameObject()->SetActive(true);
    }
}

void SignView::Paint(int i, platform::Sprite* sprite, platform::Color color) {
    if (i < 0 || i >= kDays || !buttons[i]) return;
    if (auto* img = buttons[i]->gameObject()->GetComponent<platform::Image>())
        img->set_sprite(sprite);
    if (toggles[i])
        if (platform::Transform* label = Child(toggles[i]->transform(), "dayText"))
            if (auto* text = label->gameObject()->GetComponent<platform::Text>())
                text->set_color(color);
}

// The mark is cleared first, while claimable_ still names the day. Paint and ShowEffect need
// signNum as the index of the clicked day and so run before the increment; RefreshView and
// UserGift need the new count and run after it. Signing day 3 paints index 2, then pays GiftOf(3).
void SignView::OnSignClick(int sub) {
    // A stored count past the calendar (a damaged store) signs nothing.
    if (sub != signNum || signNum >= kDays || IsSameDay(signData, today)) return;
    MarkClaimable(-1);
    Paint(signNum, oldSprite.get(), oldColor);
    ShowEffect();
    signNum += 1;
    signData = today;
    // The date and count are written before the gift is paid, and the updated signData makes a
    // second click the same day return early.
    BallPlayerPrefsManage::SetDate(SignDataPrefs, today);
    PlayerPrefs::SetInt(SignNumPrefs, signNum);
    RefreshView();
    UserGift();
}

void SignView::ShowEffect() {
    if (effectObj.empty() || signNum >= kDays || !toggles[signNum]) return;
    BallGameManage* manage = FindBallGameManage();
    platform::GameObject* fx =
        manage ? manage->CerateGameObj(effectObj, toggles[signNum]->gameObject()) : nullptr;
    if (!fx) return;
    fx->transform()->set_localPosition({0, 0, 0});
    // On screens at least twice as tall as wide, each particle system of the burst is scaled to
    // 0.8.
    if (platform::Screen::width() > 0 &&
        platform::Screen::height() / platform::Screen::width() >= 2)
        for (auto* ps : fx->GetComponentsInChildren<platform::ParticleSystem>(true))
            ps->transform()->set_localScale({0.8f, 0.8f, 0.8f});
}

SignView::Gift SignView::GiftOf(int day) {
    switch (day) {
        case 1:
            return {500, 0};
        case 2:
            return {0, 3};
        case 3:
            return {1000, 0};
        case 4:
            return {2000, 0};
        case 5:
            return {0, 4};
        case 6:
            return {3000, 0};
        case 7:
            return {4000, 0};
        default:
            return {};
    }
}

void SignView::UserGift() {
    BallPlayerPrefsManage* prefs = Prefs();
    if (!prefs) return;
    Gift gift = GiftOf(signNum);
    if (gift.trialDays > 0) prefs->AddTryDaysObj(kTrialCar, gift.trialDays);
    // Days 2 and 5 give only trial days and end here. Past this point GiftOf has matched a day
    // from 1 to 7, so signNum - 1 is a valid button index.
    if (gift.gold <= 0) return;
    prefs->AddGold(gift.gold);
    int day = signNum - 1;
    if (playGoldAnim && buttons[day]) playGoldAnim(*buttons[day]->transform());
}

}  // namespace Korvo::Rondafel
