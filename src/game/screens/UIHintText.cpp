#include "game/screens/UIHintText.h"

#include "framework/ui/UIMgr.h"
#include "game/arena/BallConst.h"
#include "game/screens/ScreenUtil.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(UIHintText);

void UIHintText::Show(HintTextEnum kind) {
    LumBasic::UI::UIMgr* mgr = WinMgr();
    if (auto* hint = mgr ? mgr->CreateUIByPath<UIHintText>(BallConst::UIHintText, true) : nullptr)
        hint->hintTextEnum = kind;
}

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
    StartRoutine(Float(2));
}

platform::Routine UIHintText::Float(float seconds) {
    auto* text = GetComponent<platform::Text>();
    platform::Transform* t = transform();
    platform::Vec3 start = t->localPosition() + platform::Vec3{0, 50, 0};
    // Real time: the hint floats the same while a match is paused.
    float begin = platform::Time::unscaledTime();
    for (;;) {
        float k = (platform::Time::unscaledTime() - begin) / seconds;
        if (k >= 1) break;
        t->set_localPosition(start + platform::Vec3{0, 100 * k, 0});
        if (text) text->set_alpha(1 - k);
        co_await platform::Wait::NextFrame();
    }
    // Gone without the manager's close: it skips windows that no longer exist.
    platform::Destroy(gameObject());
}

}  // namespace Korvo::Rondafel
