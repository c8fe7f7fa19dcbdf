/*
 * Passes a window's closing and destruction on to its manager, which finds the window by GUID;
 * with no manager set, both steps do nothing.
 */
#include "framework/ui/UIBase.h"

#include "framework/ui/UIMgr.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace LumBasic::UI {

PLATFORM_COMPONENT(UIBase);

void UIBase::OnClose() {
    if (OnCloseCall) OnCloseCall();
}

void UIBase::Close() {
    if (mgr_) mgr_->Close(GUID, false);
}

void UIBase::SetChangeDepth() {
    // A depth equal to the layer's value needs no canvas here; a WindowUI window with depth 150
    // gets one sorted at 150.
    if (UIDepth() == static_cast<int>(uiType())) return;
    platform::Canvas* canvas = GetComponent<platform::Canvas>();
    if (!canvas) canvas = gameObject()->AddComponent<platform::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = UIDepth();
}

void UIBase::OnDestroy() {
    if (mgr_) mgr_->Forget(this);
}

}  // namespace LumBasic::UI
