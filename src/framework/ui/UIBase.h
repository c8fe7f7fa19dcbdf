#pragma once
// Base of every window: the component on the root of a window template. A window class
// tells the manager its layer and how it wants to be closed, and closes itself by Close().
#include <cstdint>
#include <functional>
#include <string>

#include "framework/ui/UIType.h"
#include "platform/core/Component.h"

namespace LumBasic::UI {

class UIMgr;

class UIBase : public platform::Component {
public:
    // Set by whoever opened the window; called when it closes.
    std::function<void()> OnCloseCall;
    int64_t GUID = 0;
    std::string UIPath;

    virtual UIType uiType() const { return UIType::WindowUI; }
    virtual int UIDepth() const { return static_cast<int>(uiType()); }
    // 0 destroys the window on close, 1 hides it for reuse; any other value only takes it
    // out of the open-window table.
    virtual int CloseType() const { return 0; }
    virtual void OnClose();

    void Init(UIMgr* mgr) { mgr_ = mgr; }
    UIMgr* mgr() const { return mgr_; }
    void Close();
    // Own canvas sorting for a window whose depth differs from its layer.
    void SetChangeDepth();

    void OnDestroy() override;

private:
    friend class UIMgr;
    UIMgr* mgr_ = nullptr;
    // The window holds one reference on its template in the manager's asset group.
    bool holdsAsset_ = false;
};

}  // namespace LumBasic::UI
