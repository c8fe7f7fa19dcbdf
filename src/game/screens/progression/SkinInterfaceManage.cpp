/*
 * Fills the skin window with one entry per skin of the chosen kind. Each tab switched on leads to
 * ChangeSkinSelect, which removes the old entries, walks the levels of that kind in order and lets
 * StateOf turn the stored data into what each entry shows. The entries keep a pointer back to this
 * component and use its skinInfos and nowSkinSelectEnum when clicked, so both must match what is
 * on screen.
 */
#include "game/screens/progression/SkinInterfaceManage.h"

#include "game/arena/BallData.h"
#include "game/arena/BallGameManage.h"
#include "game/progression/BallPlayerPrefsManage.h"
#include "game/progression/ShopInfo.h"
#include "game/screens/progression/SkinInfo.h"
#include "platform/assets/AssetGroup.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(SkinInterfaceManage);

void SkinInterfaceManage::Deserialize(const platform::Fields& f) {
    skinInfoObj = f.AssetPath("skinInfoObj");
    personToggle = f.Component<platform::Toggle>("personToggle");
    carToggle = f.Component<platform::Toggle>("carToggle");
    tailToggle = f.Component<platform::Toggle>("tailToggle");
    contentObj = f.Object("contentObj");
}

// The first tab is filled by a direct call, because the listeners react only to later changes of a
// toggle.
void SkinInterfaceManage::Start() {
    ChangeSkinSelect(true, SkinSelectEnum::Person);
    auto bind = [this](platform::Ref<platform::Toggle>& toggle, SkinSelectEnum kind) {
        if (toggle)
            toggle->onValueChanged.AddListener(
                [this, kind](bool on) { ChangeSkinSelect(on, kind); });
    };
    bind(personToggle, SkinSelectEnum::Person);
    bind(carToggle, SkinSelectEnum::Car);
    bind(tailToggle, SkinSelectEnum::Tail);
}

// The order of the tests matters: a selected skin may also be owned, and testing ownership first
// would give it the use button instead of the tick. The early return for the selected skin relies
// on Now being the default state.
SkinInterfaceManage::EntryState SkinInterfaceManage::StateOf(BallPlayerPrefsManage& prefs,
                                                             SkinSelectEnum kind,
                                                             const ShopInfo& skin) {
    EntryState e;
    std::string_view name = skin.spriteName();
    if (name == prefs.GetNowObj(kind)) return e;
    if (prefs.GetExistObj(name)) {
        e.state = SkinButtonEnum::UseButton;
        return e;
    }
    switch (skin.buyEnum) {
        case ShopInfo::BuyEnum::Gold:
            e.state = SkinButtonEnum::GoldButton;
            e.gold = skin.gold;
            break;
        case ShopInfo::BuyEnum::Video:
            e.state = SkinButtonEnum::VideoButton;
            e.videoNumber = skin.videoNumber;
            break;
        case ShopInfo::BuyEnum::Try:
            e.state = SkinButtonEnum::TryButton;
            e.tryText = skin.tryText;
            break;
        case ShopInfo::BuyEnum::Free:
            break;
    }
    return e;
}

void SkinInterfaceManage::ChangeSkinSelect(bool isOn, SkinSelectEnum kind) {
    // A tab being switched off needs no work; the one switched on replaces the entries.
    if (!isOn) return;
    nowSkinSelectEnum = kind;
    for (SkinInfo* entry : gameObject()->GetComponentsInChildren<SkinInfo>(true))
        platform::Destroy(entry->gameObject());
    // The list is emptied together with the objects, so that a click never searches entries of the
    // previous tab for the selected one.
    skinInfos.clear();

    BallGameManage* manage = FindBallGameManage();
    BallData* data = manage ? manage->ballData() : nullptr;
    BallPlayerPrefsManage* prefs = manage ? manage->playerPrefsManage() : nullptr;
    if (!data || !prefs) return;
    std::vector<ShopInfoLevel>* levels = kind == SkinSelectEnum::Person ? &data->PersonShopInfos
                                         : kind == SkinSelectEnum::Car  ? &data->CarShopInfos
                                                                        : &data->TailShopInfos;
    platform::AssetGroup* assets = manage->assets;
    // Both loops go by reference because each entry keeps the address of its skin. The level lists
    // must therefore stay in place while entries exist; a copy here would leave the entries with
    // dangling pointers.
    for (ShopInfoLevel& level : *levels)
        for (ShopInfo& skin : level.shopInfos) {
            platform::GameObject* obj = manage->CerateGameObj(skinInfoObj, contentObj.get());
            SkinInfo* entry = obj ? obj->GetComponent<SkinInfo>() : nullptr;
            if (!entry) {
                // An object without the component is removed again. The loop then ends, as every
                // other skin uses the same template and would fail the same way.
                if (obj) platform::Destroy(obj);
                platform::Log::Error("the skin entry template " + skinInfoObj + " has no SkinInfo");
                return;
            }
            // The picture is set before Init, which looks up the video count under the name of the
            // sprite shown.
            if (entry->image && assets && !skin.sprite.empty())
                entry->image->set_sprite(assets->Load<platform::Sprite>(skin.sprite));
            obj->set_name(std::string(skin.spriteName()));  // scripts find entries by skin
            EntryState e = StateOf(*prefs, kind, skin);
            entry->Init(e.state, this, e.gold, e.videoNumber, e.tryText, &skin);
            skinInfos.emplace_back(entry);
        }
}

}  // namespace Korvo::Rondafel
