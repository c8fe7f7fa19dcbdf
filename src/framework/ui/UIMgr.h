#pragma once
// The window manager of one game module: loads window templates by asset path, places
// each window on the layer of its kind under "Canvas/Main", numbers the open windows and
// closes them by destroying them or by hiding them in a per-path cache for reuse.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/ui/UIBase.h"
#include "framework/ui/UIType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace platform {
class AssetGroup;
class AssetRequest;
class Camera;
class Canvas;
class RectTransform;
class Transform;
}  // namespace platform

namespace LumBasic::UI {

class UIMgr {
public:
    explicit UIMgr(platform::AssetGroup* assets);
    ~UIMgr();
    UIMgr(const UIMgr&) = delete;
    UIMgr& operator=(const UIMgr&) = delete;

    // False when the scene had no "Canvas" with a child "Main" (logged): nothing opens.
    bool ready() const { return ready_; }

    platform::Camera* UICamera = nullptr;
    platform::RectTransform* CanvasTrans = nullptr;
    platform::Canvas* Canvas = nullptr;

    platform::Transform* GetUIParent(UIType type) const;

    platform::GameObject* CreateUIByPath(const std::string& uiPath, bool onlyOne);
    template <typename T>
    T* CreateUIByPath(const std::string& uiPath, bool onlyOne) {
        platform::GameObject* g = CreateUIByPath(uiPath, onlyOne);
        return g ? dynamic_cast<T*>(g->GetComponent<UIBase>()) : nullptr;
    }

    using LoadAction = std::function<void(platform::GameObject*)>;
    void CreateUIByPathAsync(const std::string& uiPath, LoadAction act, bool onlyOne);
    void CreateUIByPathAsyncEx(const std::string& uiPath, LoadAction act, bool onlyOne);
    template <typename T>
    void CreateUIByPathAsync(const std::string& uiPath, std::function<void(T*)> act, bool onlyOne) {
        LoadAction wrap;
        if (act)
            wrap = [act = std::move(act)](platform::GameObject* g) mutable {
                auto done = std::move(act);  // each request completes once
                done(g ? dynamic_cast<T*>(g->GetComponent<UIBase>()) : nullptr);
            };
        CreateUIByPathAsyncEx(uiPath, std::move(wrap), onlyOne);
    }

    // The first open window created from exactly this path, else nullptr.
    UIBase* GetUIByPath(const std::string& uiPath) const;
    void Close(int64_t uiGUID, bool force);
    void CloseAll(bool force);

    int64_t GetNextGUID();
    static void SetUIParent(platform::RectTransform* uiRect, platform::Transform* parent,
                            bool matchParent);

    size_t openCount() const { return m_UIOpening.size(); }
    // The open windows, topmost first: by layer, then the later opened above.
    std::vector<UIBase*> OpenWindowsTopFirst() const;
    size_t hiddenCount(const std::string& uiPath) const;

    // Called with every window this manager opens, new (before it starts) or back from the
    // hidden cache, once it belongs to the manager: the module hands its windows what they
    // work with.
    void SetOnCreate(std::function<void(UIBase&)> hook) { onCreate_ = std::move(hook); }

private:
    friend class UIBase;
    void InitUIType(platform::Transform* main);
    bool __JudgeCacheAndShow(const std::string& uiPath, bool onlyOne, UIBase*& ui);
    UIBase* HandleUI(platform::GameObject* obj, const std::string* assetPath);
    void __AddloadAction(const std::string& uiPath, LoadAction act);
    void PollLoads();
    // A window's object is going away: drop it from the tables and its asset reference.
    void Forget(UIBase* ui);

    platform::AssetGroup* assets;
    bool ready_ = false;
    std::map<UIType, platform::Ref<platform::Transform>> m_UIParentCache;
    // Insertion order is the order windows were opened (identifiers only grow).
    std::map<int64_t, platform::Ref<UIBase>> m_UIOpening;
    std::unordered_map<std::string, std::vector<platform::Ref<UIBase>>> m_UIClose;
    int64_t m_nextGUID = 0;
    std::unordered_map<std::string, LoadAction> __loadActionDic;
    std::unordered_map<std::string, std::shared_ptr<platform::AssetRequest>> __loadStateDic;
    // Live windows per template path; the template is released with its last window.
    std::unordered_map<std::string, int> instances_;
    std::function<void(UIBase&)> onCreate_;
    int pollHook_ = -1;
};

}  // namespace LumBasic::UI
