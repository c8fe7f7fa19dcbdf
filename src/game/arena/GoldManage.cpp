/*
 * Copies the saved gold into whichever texts are present, at each enable and at each change. The
 * subscription is made at the first enable and lasts until destruction, so a disabled counter
 * still follows the gold.
 */
#include "game/arena/GoldManage.h"

#include "game/arena/BallGameManage.h"
#include "game/progression/BallPlayerPrefsManage.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Text.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(GoldManage);

void GoldManage::Deserialize(const platform::Fields& f) {
    goldText = f.Component<platform::TextMesh>("goldText");
    goldUIText = f.Component<platform::Text>("goldUIText");
    goldImage = f.Object("goldImage");
}

void GoldManage::Show(int gold) {
    shown_ = std::to_string(gold);
    if (goldText) goldText->text = shown_;
    if (goldUIText) goldUIText->set_text(shown_);
}

void GoldManage::OnEnable() {
    BallGameManage* manage = FindBallGameManage();
    if (!manage) return;
    BallPlayerPrefsManage* prefs = manage->playerPrefsManage();
    Show(prefs->Gold());
    // A token of 0 means not subscribed. Without this test each new enable would add another
    // listener, and OnDestroy could remove only the last.
    if (token_ == 0) {
        token_ = prefs->GoldChangeAction.Add([this](int gold) { Show(gold); });
        listened_ = prefs;
    }
}

void GoldManage::OnDestroy() {
    // The listener is taken from the save data it was added to, not from whichever module
    // runs as this object goes.
    if (BallPlayerPrefsManage* prefs = listened_.get(); prefs && token_ != 0)
        prefs->GoldChangeAction.Remove(token_);
    token_ = 0;
}

}  // namespace Korvo::Rondafel
