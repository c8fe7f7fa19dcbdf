/*
 * Connects the skin window's three buttons: Deserialize resolves them from the window's fields,
 * and Start, which has to come later, attaches the click handlers. A button that did not resolve
 * simply gets no handler.
 */
#include "game/screens/progression/UIBallSkin.h"

#include "framework/ui/UIMgr.h"
#include "game/arena/BallConst.h"
#include "game/screens/ScreenUtil.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/ui/Button.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(UIBallSkin);

void UIBallSkin::Deserialize(const platform::Fields& f) {
    hintBtn = f.Component<platform::Button>("hintBtn");
    closeBtn = f.Component<platform::Button>("closeBtn");
    shadowBtn = f.Component<platform::Button>("shadowBtn");
}

void UIBallSkin::Start() {
    if (closeBtn) closeBtn->onClick.AddListener([this] { Close(); });
    if (shadowBtn) shadowBtn->onClick.AddListener([this] { Close(); });
    if (hintBtn)
        hintBtn->onClick.AddListener([] {
            // The manager is asked for at each click, not kept from Start; while there is none,
            // the click does nothing.
            if (LumBasic::UI::UIMgr* mgr = WinMgr())
                mgr->CreateUIByPath(BallConst::UIHintPanel, true);
        });
}

}  // namespace Korvo::Rondafel
