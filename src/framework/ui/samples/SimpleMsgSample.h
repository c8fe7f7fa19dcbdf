#pragma once
// Developer sample: opens the floating-message window of the sample scene
// (content/Samples/SimpleMsg.scene.json) through a window manager of its own and shows a
// few messages, one of them more often than its limit allows.
#include <memory>

#include "framework/ui/UIMgr.h"
#include "platform/assets/AssetGroup.h"
#include "platform/core/Component.h"
#include "platform/routine/Routine.h"

namespace LumBasic::UI {

class SimpleMsgSample : public platform::Component {
public:
    void Start() override;

private:
    platform::Routine ShowMessages();

    platform::AssetGroup assets_{"Samples"};
    std::unique_ptr<UIMgr> mgr_;
};

}  // namespace LumBasic::UI
