/*
 * Draws one shop entry according to its state and handles the click on it. Init receives the state
 * and the skin's data and is the one place that switches the state objects; a click changes
 * skinButtonEnum and the stored data, then redraws through Reinit. Selecting an entry also changes
 * the entry selected before, which is found through the manager's skinInfos list. Purchases and
 * selections are stored under the name from IconName, so the icon's sprite takes part in the logic
 * and not just in the looks.
 */
#include "game/screens/progression/SkinInfo.h"

#include <fmt/format.h>
#include <charconv>

#include "game/arena/ArenaOutlets.h"
#include "game/arena/BallData.h"
#include "game/arena/BallGameManage.h"
#include "game/progression/BallPlayerPrefsManage.h"
#include "game/progression/ShopInfo.h"
#include "game/screens/ScreenUtil.h"
#include "game/screens/UIHintText.h"
#include "game/screens/progression/SkinInterfaceManage.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(SkinInfo);

namespace {

void Show(const platform::Ref<platform::GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}
void Show(const platform::Ref<platform::Image>& img, bool on) {
    if (img) img->gameObject()->SetActive(on);
}

// The n-th text under a state button (inactive ones included).
platform::Text* TextOf(const platform::Ref<platform::GameObject>& button, size_t n = 0) {
    // Returns null for a missing button or too few texts, so callers can skip the caption without
    // further checks.
    if (!button) return nullptr;
    auto texts = button->GetComponentsInChildren<platform::Text>(true);
    return n < texts.size() ? texts[n] : nullptr;
}

}  // namespace

void SkinInfo::Deserialize(const platform::Fields& f) {
    image = f.Component<platform::Image>("image");
    shadowImage = f.Component<platform::Image>("shadowImage");
    tickImage = f.Component<platform::Image>("tickImage");
    useButton = f.Object("useButton");
    goldButton = f.Object("goldButton");
    videoButton = f.Object("videoButton");
    tryButton = f.Object("tryButton");
    skinButton = f.Component<platform::Button>("skinButton");
    skillObj = f.Object("skillObj");
    skillImage = f.Component<platform::Image>("skillImage");
    skillText = f.Component<platform::Text>("skillText");
    // Cleared first so that reading the fields again replaces the badge icons instead of appending
    // to them.
    skillSprites.clear();
    for (platform::Sprite* sprite : LoadSprites(f, "skillSprites"))
        skillSprites.emplace_back(sprite);
}

// The badge is filled here and not in Init, so it appears only if Init has set shopInfo before
// Start runs; without a skin it is hidden.
void SkinInfo::Start() {
    if (skinButton) skinButton->onClick.AddListener([this] { OnSkinButton(); });
    InitSkill();
}

// Kind 0 with amount 10 gives "+10%", kind 2 with amount 3 gives "+3". A negative kind means no
// bonus and returns the default icon of -1, which InitSkill takes as the sign to hide the badge.
SkinInfo::Skill SkinInfo::SkillOf(const ShopInfo& skin) {
    const ShopInfo::Bonus bonus = skin.FirstBonus();
    if (bonus.kind < 0) return {};
    // The gold bonus is a share of the match's gold.
    return {bonus.kind, fmt::format("+{}{}", bonus.amount, bonus.kind == 0 ? "%" : "")};
}

void SkinInfo::InitSkill() {
    Skill skill = shopInfo ? SkillOf(*shopInfo) : Skill{};
    if (skill.icon < 0) {
        Show(skillObj, false);
        return;
    }
    // A kind without a matching sprite keeps the icon already in the image, and the text is still
    // set.
    if (skillImage && static_cast<size_t>(skill.icon) < skillSprites.size())
        skillImage->set_sprite(skillSprites[skill.icon].get());
    if (skillText) skillText->set_text(skill.text);
    Show(skillObj, true);
}

// Can be called again on a live entry: everything that belongs to a state is hidden first, then
// the parts of the new state are shown. Without that, an entry going from price to tick would keep
// its price and shadow. `gold`, `videoNumber` and `trtText` are each read in one state only.
void SkinInfo::Init(SkinButtonEnum state, SkinInterfaceManage* manage, int gold, int videoNumber,
                    const std::string& trtText, ShopInfo* skin) {
    shopInfo = skin;
    skinButtonEnum = state;
    skinInterfaceManage = manage;
    Show(tickImage, false);
    Show(useButton, false);
    Show(goldButton, false);
    Show(videoButton, false);
    Show(tryButton, false);
    Show(shadowImage, false);
    switch (state) {
        case SkinButtonEnum::Now:
            Show(tickImage, true);
            break;
        case SkinButtonEnum::UseButton:
            Show(useButton, true);
            break;
        case SkinButtonEnum::GoldButton:
            Show(shadowImage, true);
            Show(goldButton, true);
            if (platform::Text* t = TextOf(goldButton)) t->set_text(std::to_string(gold));
            break;
        case SkinButtonEnum::VideoButton: {
            Show(shadowImage, true);
            Show(videoButton, true);
            BallPlayerPrefsManage* prefs = Prefs();
            // The two texts together read as progress: 2 videos of a goal of 5 show "2" and "/5".
            // The count is read from the store at each redraw and is 0 when the store is not
            // available.
            if (platform::Text* t = TextOf(videoButton, 0))
                t->set_text(std::to_string(prefs ? prefs->GetVideoClickNum(IconName()) : 0));
            if (platform::Text* t = TextOf(videoButton, 1))
                t->set_text(fmt::format("/{}", videoNumber));
            break;
        }
        case SkinButtonEnum::TryButton:
            Show(shadowImage, true);
            if (platform::Text* t = TextOf(tryButton)) t->set_text(trtText);
            Show(tryButton, true);
            // A trial entry takes no clicks, so OnSkinButton is not reached through its button.
            if (skinButton) skinButton->set_interactable(false);
            break;
    }
}

// The sprite on the image comes first, and the skin's own name is the fallback when there is no
// image or sprite. A different picture on the image would therefore change the key under which the
// skin is bought, selected and counted.
std::string SkinInfo::IconName() const {
    if (image && image->sprite()) return image->sprite()->name();
    return shopInfo ? std::string(shopInfo->spriteName()) : std::string();
}

// Ownership is tested before the way of buying, so a gold skin that has been paid for goes back to
// the use button and not to its price.
SkinButtonEnum SkinInfo::NormalState(const ShopInfo& skin, SkinButtonEnum current) {
    BallPlayerPrefsManage* prefs = Prefs();
    if (prefs && prefs->GetExistObj(skin.spriteName())) return SkinButtonEnum::UseButton;
    switch (skin.buyEnum) {
        case ShopInfo::BuyEnum::Gold:
            return SkinButtonEnum::GoldButton;
        case ShopInfo::BuyEnum::Video:
            return SkinButtonEnum::VideoButton;
        case ShopInfo::BuyEnum::Try:
            return SkinButtonEnum::TryButton;
        default:
            return current;
    }
}

// Init's figures are not kept in the entry, so they are taken from shopInfo again; without a skin
// nothing is redrawn.
void SkinInfo::Reinit() {
    if (!shopInfo) return;
    Init(skinButtonEnum, skinInterfaceManage, shopInfo->gold, shopInfo->videoNumber,
         shopInfo->tryText, shopInfo);
}

// An owned entry becomes the selected one, and a gold entry is bought and then selected in the
// same click. In the other states nothing changes and the entry is only redrawn.
void SkinInfo::OnSkinButton() {
    BallPlayerPrefsManage* prefs = Prefs();
    if (!prefs || !shopInfo || !skinInterfaceManage) return;
    if (skinButtonEnum == SkinButtonEnum::UseButton) {
        // This entry is still in the UseButton state during the search, so it cannot find itself.
        // The search stops at the first selected entry, which gets its unselected look back before
        // this one takes the tick.
        for (const platform::Ref<SkinInfo>& other : skinInterfaceManage->skinInfos) {
            if (!other || other->skinButtonEnum != SkinButtonEnum::Now || !other->shopInfo)
                continue;
            other->skinButtonEnum = NormalState(*other->shopInfo, other->skinButtonEnum);
            other->Reinit();
            break;
        }
        skinButtonEnum = SkinButtonEnum::Now;
        prefs->SetNowObj(skinInterfaceManage->nowSkinSelectEnum, IconName());
    } else if (skinButtonEnum == SkinButtonEnum::GoldButton) {
        // The price is what the button shows; a text that is not a whole number cannot be
        // bought.
        platform::Text* priceText = TextOf(goldButton);
        if (!priceText) return;
        const std::string& s = priceText->text();
        int price = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), price);
        // Both tests are needed: from_chars reads "12a" as 12 without an error, and only the end
        // pointer shows that text is left over. An empty text or a number too large for int is
        // reported through `ec`.
        if (ec != std::errc() || end != s.data() + s.size()) return;
        // Too little gold buys nothing, and the player is told why.
        if (prefs->Gold() < price) {
            UIHintText::Show(UIHintText::HintTextEnum::GoldInsufficient);
            return;
        }
        // With 700 gold and a price of 500, 200 remain. A balance equal to the price is enough, as
        // only a smaller one is turned away above.
        prefs->AddGold(-static_cast<long long>(price));
        // The state must change before the call below: the second pass then takes the UseButton
        // branch, selects the skin and redraws, whereas with GoldButton it would charge the price
        // again. That pass has done the redraw, hence the return.
        skinButtonEnum = SkinButtonEnum::UseButton;
        prefs->AddOwnObj(skinInterfaceManage->nowSkinSelectEnum, IconName());
        SendButtonMessage();
        OnSkinButton();
        return;
    }
    Reinit();
}

// The second skin of the first level gives 1 and 2. A name that occurs twice reports its first
// place.
void SkinInfo::GetLevelIDofSortID(const std::vector<ShopInfoLevel>& levels,
                                  std::string_view spriteName, int& levelID, int& sortID) {
    levelID = 0;
    sortID = 0;
    for (size_t l = 0; l < levels.size(); ++l)
        for (size_t i = 0; i < levels[l].shopInfos.size(); ++i)
            if (levels[l].shopInfos[i].spriteName() == spriteName) {
                levelID = static_cast<int>(l) + 1;
                sortID = static_cast<int>(i) + 1;
                return;
            }
}

// Needs the manager for the kind of skin and BallData for its place in the lists; if either is
// missing, nothing is sent. The two outlets are optional and tested separately.
void SkinInfo::SendButtonMessage() {
    BallGameManage* manage = FindBallGameManage();
    BallData* data = manage ? manage->ballData() : nullptr;
    if (!data || !skinInterfaceManage || !shopInfo) return;
    SkinSelectEnum kind = skinInterfaceManage->nowSkinSelectEnum;
    const std::vector<ShopInfoLevel>* levels = nullptr;
    int parentType = 0;
    const char* eventKind = nullptr;
    switch (kind) {
        case SkinSelectEnum::Person:
            levels = &data->PersonShopInfos, parentType = 1, eventKind = "Role";
            break;
        case SkinSelectEnum::Car:
            levels = &data->CarShopInfos, parentType = 2, eventKind = "Car";
            break;
        case SkinSelectEnum::Tail:
            levels = &data->TailShopInfos, parentType = 3, eventKind = "Trailing";
            break;
    }
    int levelID = 0, sortID = 0;
    if (levels) GetLevelIDofSortID(*levels, IconName(), levelID, sortID);
    const ArenaOutlets& out = Outlets();
    if (out.sendGameBuyGoods) out.sendGameBuyGoods(parentType, levelID, sortID, 1, shopInfo->gold);
    // The second car of level 1 is sent as "Car_1_2"; a name found in no level gives "Car_0_0".
    if (eventKind && out.sendEvent)
        out.sendEvent(fmt::format("{}_{}_{}", eventKind, levelID, sortID));
}

}  // namespace Korvo::Rondafel
