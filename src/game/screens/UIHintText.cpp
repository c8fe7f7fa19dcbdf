/*
 * Opens a floating message window, takes its text from the kind the opener set, and lets the end
 * of its tween destroy it.
 */
#include "game/screens/UIHintText.h"

#include "framework/ui/UIMgr.h"
#include "game/arena/BallConst.h"
#include "game/arena/BallTweenManage.h"
#include "game/screens/ScreenUtil.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(UIHintText);

void UIHintText::Show(HintTextEnum kind) {
    LumBasic::UI::UIMgr* mgr = WinMgr();
    // Without a window manager, or when no window comes back, the message is dropped silently.
    if (auto* hint = mgr ? mgr->CreateUIByPath<UIHintText>(BallConst::UIHintText, true) : nullptr)
        hint->hintTextEnum = kind;
}

// NewWorkError breaks out to the shared return, so a value outside the enum also yields the
// network text.
const char* UIHintText::Message(HintTextEnum kind) {
    switch (kind) {
        case HintTextEnum::GoldInsufficient:
            return "be short of gold coins";
        case HintTextEnum::SaveFailed:
            return "Progress could not be saved. The game keeps trying.";
        case HintTextEnum::NewWorkError:
            break;
    }
    return "Network connection failed. Please try again later.";
}

void UIHintText::Start() {
    if (auto* text = GetComponent<platform::Text>()) text->set_text(Message(hintTextEnum));
    // Held as a Ref so the tween's callback can test whether the window still exists; with no
    // tween the window goes at once.
    platform::Ref<UIHintText> self = this;
    platform::Tween* floating = BallTweenManage::PlayHintTextAnim(transform(), 2);
    // Gone without the manager's close: it skips windows that no longer exist.
    if (floating)
        floating->OnComplete([self] {
            if (self) platform::Destroy(self->gameObject());
        });
    else
        platform::Destroy(gameObject());
}

}  // namespace Korvo::Rondafel
