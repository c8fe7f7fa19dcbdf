#include "framework/ui/samples/SimpleMsgSample.h"

#include "framework/ui/UISimpleMsg.h"
#include "platform/core/ComponentRegistry.h"

namespace LumBasic::UI {

PLATFORM_COMPONENT(SimpleMsgSample);

void SimpleMsgSample::Start() {
    mgr_ = std::make_unique<UIMgr>(&assets_);
    StartRoutine(ShowMessages());
}

platform::Routine SimpleMsgSample::ShowMessages() {
    auto* window = mgr_->CreateUIByPath<UISimpleMsg>("Samples/UI/UISimpleMsg", true);
    if (!window) co_return;
    platform::Ref<UISimpleMsg> msg = window;
    // Three requests of one text with a limit of two: two boxes rise.
    for (int i = 0; i < 3; ++i) {
        if (!msg) co_return;
        msg->ShowSimpleMsg("Settings saved", 2);
        co_await platform::Wait::Seconds(0.4f);
    }
    if (msg) msg->ShowSimpleMsg("Gold +120", 1);
}

}  // namespace LumBasic::UI
