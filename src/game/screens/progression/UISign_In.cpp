/*
 * Links the calendar to the window around it: Awake hands the child SignView a callback that
 * starts the gold animation, and Start makes the close buttons close the window.
 */
#include "game/screens/progression/UISign_In.h"

#include "game/arena/GoldManage.h"
#include "game/screens/UIAddGoldAnim.h"
#include "game/screens/progression/SignView.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(UISign_In);

void UISign_In::Deserialize(const platform::Fields& f) {
    // Emptied first, so that a repeated call does not list a button twice.
    closeBtns.clear();
    for (platform::Button* b : f.Components<platform::Button>("closeBtns"))
        closeBtns.emplace_back(b);
    goldManage = f.Component<GoldManage>("goldManage");
}

void UISign_In::Awake() {
    // The calendar's gold flies from the day's button to this window's gold icon.
    SignView* view = gameObject()->GetComponentInChildren<SignView>(true);
    if (!view) return;
    // goldManage is read when the callback runs, not here, so without a gold display no animation
    // is created.
    view->playGoldAnim = [this](platform::Transform& from) {
        if (goldManage)
            UIAddGoldAnim::Create(gameObject(), from.position(), goldManage->goldImage.get());
    };
}

void UISign_In::Start() {
    for (auto& b : closeBtns)
        if (b) b->onClick.AddListener([this] { Close(); });
}

}  // namespace Korvo::Rondafel
