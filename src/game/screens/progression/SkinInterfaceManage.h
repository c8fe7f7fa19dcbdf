#pragma once
// The tab controller of the skin window: one entry per skin of the shown kind, rebuilt from
// the stored data whenever a tab is switched on, so the entries always show the stored state.
#include <string>
#include <vector>

#include "game/progression/SkinSelectEnum.h"
#include "game/screens/progression/SkinButtonEnum.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Toggle;
}

namespace Korvo::Rondafel {

class BallPlayerPrefsManage;
class ShopInfo;
class SkinInfo;

class SkinInterfaceManage : public platform::Component {
public:
    // Asset path of the entry template.
    std::string skinInfoObj;
    platform::Ref<platform::Toggle> personToggle, carToggle, tailToggle;
    platform::Ref<platform::GameObject> contentObj;
    std::vector<platform::Ref<SkinInfo>> skinInfos;
    SkinSelectEnum nowSkinSelectEnum = SkinSelectEnum::Person;

    void Start() override;
    void Deserialize(const platform::Fields& fields) override;

    void ChangeSkinSelect(bool isOn, SkinSelectEnum kind);

    // The state of a skin's entry and the figures it shows: the price only for a gold skin,
    // the goal only for a video skin, the caption only for a trial skin.
    struct EntryState {
        SkinButtonEnum state = SkinButtonEnum::Now;
        int gold = 0;
        int videoNumber = 0;
        std::string tryText;
    };
    static EntryState StateOf(BallPlayerPrefsManage& prefs, SkinSelectEnum kind,
                              const ShopInfo& skin);
};

}  // namespace Korvo::Rondafel
