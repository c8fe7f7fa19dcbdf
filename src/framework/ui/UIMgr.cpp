/*
 * Takes a window from loading to destruction. Both ways of opening first try to reuse a window of
 * the same path, then instantiate the template and pass the object through HandleUI, which parents
 * it, numbers it and enters it in the open table. Close takes it out of that table and, by force
 * or close type, destroys it or hides it in the per-path cache. Destruction comes back through
 * Forget, which counts down the live windows of a path. Asynchronous loads are polled from an
 * update hook that is removed once no load is pending.
 */
#include "framework/ui/UIMgr.h"

#include <algorithm>
#include <limits>

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"
#include "platform/assets/Asset.h"
#include "platform/assets/AssetGroup.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace LumBasic::UI {

UIMgr::UIMgr(platform::AssetGroup* assets_) : assets(assets_) {
    platform::GameObject* root = platform::GameObject::Find("Canvas");
    if (!root) {
        XDebug::LogError("UIRoot not found", 1);
        return;
    }
    CanvasTrans = dynamic_cast<platform::RectTransform*>(root->transform());
    Canvas = root->GetComponent<platform::Canvas>();
    UICamera = platform::Camera::main();
    if (auto* scaler = root->GetComponent<platform::CanvasScaler>()) {
        // Wider than 16:9 (a landscape screen): the height decides the scale.
        float aspect = static_cast<float>(platform::Screen::width()) /
                       static_cast<float>(platform::Screen::height());
        // A 2400 by 1080 screen has an aspect of about 2.22 and matches the height; 1024 by 768
        // gives 1.33 and keeps the scaler's own setting.
        if (aspect > 1.7777778f) scaler->matchWidthOrHeight = 1;
    }
    platform::Transform* main = root->transform()->Find("Main");
    if (!main) {
        XDebug::LogError("UIRoot not found", 1);
        return;
    }
    InitUIType(main);
    // Set last, once the layers exist, because HandleUI looks up a window's parent among them; an
    // early return above leaves it false.
    ready_ = true;
}

UIMgr::~UIMgr() {
    // The hook's lambda holds this manager's pointer, so it has to go before the manager does.
    if (pollHook_ >= 0) platform::Engine::Get().RemoveHook(pollHook_);
    // Windows outlive their manager only while the scene unloads; they must not call back.
    for (auto& [id, ui] : m_UIOpening)
        if (ui) ui->mgr_ = nullptr;
    for (auto& [path, list] : m_UIClose)
        for (auto& ui : list)
            if (ui) ui->mgr_ = nullptr;
}

void UIMgr::InitUIType(platform::Transform* main) {
    // Each layer lies 100 nearer than the one before: HUDUI at 200, SceneUI at 0, WindowUI at
    // -100, down to TopUI at -600.
    float z = 200;
    for (const UITypeInfo& info : kUITypes) {
        platform::GameObject* layer = platform::GameObject::Create(info.name, main, true);
        layer->set_layer(platform::kUILayer);
        auto* rt = static_cast<platform::RectTransform*>(layer->transform());
        // Anchors on the parent's corners with a zero size delta stretch the layer over the whole
        // of "Main".
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 0.5f};
        rt->sizeDelta = {0, 0};
        rt->set_localScale({1, 1, 1});
        rt->set_anchoredPosition3D({0, 0, z});
        z -= 100;
        // Layers from SceneUI up sort on their own canvas; every canvas of this toolkit
        // takes pointer events, so no separate ray-caster is needed.
        if (info.type >= UIType::SceneUI) {
            auto* canvas = layer->AddComponent<platform::Canvas>();
            canvas->overrideSorting = true;
            // SceneUI sorts at 0 and not at its enum value of 2; the layers above it use their
            // value, such as 100 for WindowUI.
            canvas->sortingOrder = info.type == UIType::SceneUI ? 0 : static_cast<int>(info.type);
        }
        m_UIParentCache[info.type] = rt;
    }
}

platform::Transform* UIMgr::GetUIParent(UIType type) const {
    auto it = m_UIParentCache.find(type);
    return it == m_UIParentCache.end() ? nullptr : it->second.get();
}

// Walks the table from the highest GUID down, and the stable sort keeps that order among equal
// depths. Windows 1, 2 and 3 with depths 100, 200 and 100 come out as 2, 3, 1. Inactive and
// destroyed windows are left out.
std::vector<UIBase*> UIMgr::OpenWindowsTopFirst() const {
    std::vector<UIBase*> windows;
    for (auto it = m_UIOpening.rbegin(); it != m_UIOpening.rend(); ++it)
        if (UIBase* ui = it->second.get(); ui && ui->gameObject()->activeInHierarchy())
            windows.push_back(ui);
    std::stable_sort(windows.begin(), windows.end(),
                     [](UIBase* a, UIBase* b) { return a->UIDepth() > b->UIDepth(); });
    return windows;
}

int64_t UIMgr::GetNextGUID() {
    if (m_nextGUID + 1 == std::numeric_limits<int64_t>::max()) {
        m_nextGUID = 0;
        return 0;
    }
    return ++m_nextGUID;
}

void UIMgr::SetUIParent(platform::RectTransform* uiRect, platform::Transform* parent,
                        bool matchParent) {
    // A window without a RectTransform is not moved to its layer, though HandleUI still numbers
    // and registers it.
    if (!uiRect) return;
    uiRect->SetParent(parent, true);
    uiRect->set_localScale({1, 1, 1});
    if (matchParent) {
        uiRect->set_offsetMin({0, 0});
        uiRect->set_offsetMax({0, 0});
    }
    uiRect->set_anchoredPosition3D({0, 0, 0});
}

// Returns nullptr when the manager is not ready, the template does not load or it cannot be
// instantiated. Without onlyOne an open window of the path is ignored, but a hidden one is still
// reused.
platform::GameObject* UIMgr::CreateUIByPath(const std::string& uiPath, bool onlyOne) {
    if (!ready_) return nullptr;
    UIBase* ui = nullptr;
    if (__JudgeCacheAndShow(uiPath, onlyOne, ui)) return ui->gameObject();
    auto* tpl = assets ? assets->Load<platform::Template>(uiPath) : nullptr;
    if (!tpl) return nullptr;
    platform::GameObject* obj = platform::Instantiate(*tpl, nullptr, assets);
    if (!obj) return nullptr;
    ui = HandleUI(obj, &uiPath);
    // Set only after HandleUI returns, hence after the onCreate_ hook has run for a new window.
    ui->UIPath = uiPath;
    return obj;
}

bool UIMgr::__JudgeCacheAndShow(const std::string& uiPath, bool onlyOne, UIBase*& ui) {
    if (onlyOne) {
        // An open window is only made active again: it keeps its GUID and does not pass through
        // HandleUI or the onCreate_ hook a second time.
        if (UIBase* open = GetUIByPath(uiPath)) {
            open->gameObject()->SetActive(true);
            ui = open;
            return true;
        }
    }
    auto it = m_UIClose.find(uiPath);
    if (it == m_UIClose.end()) return false;
    auto& list = it->second;
    // Takes the window hidden last. It gets a new GUID from HandleUI, so a GUID kept from its
    // earlier opening no longer closes it; the null path tells HandleUI that no new instance was
    // made.
    while (!list.empty()) {
        UIBase* hidden = list.back().get();
        list.pop_back();
        if (!hidden) continue;  // destroyed while hidden
        HandleUI(hidden->gameObject(), nullptr);
        hidden->gameObject()->SetActive(true);
        ui = hidden;
        return true;
    }
    return false;
}

UIBase* UIMgr::HandleUI(platform::GameObject* obj, const std::string* assetPath) {
    UIBase* ui = obj->GetComponent<UIBase>();
    // A template without a window class gets a plain UIBase, which means the WindowUI layer and
    // destruction on close.
    if (!ui) ui = obj->AddComponent<UIBase>();
    // Each window is counted once for its template, and holdsAsset_ lets Forget take back exactly
    // that one count.
    if (assetPath && !ui->holdsAsset_) {
        ui->holdsAsset_ = true;
        ++instances_[*assetPath];
    }
    auto* rect = dynamic_cast<platform::RectTransform*>(obj->transform());
    SetUIParent(rect, GetUIParent(ui->uiType()), true);
    ui->GUID = GetNextGUID();
    m_UIOpening[ui->GUID] = ui;
    ui->Init(this);
    // Runs after the GUID, table entry and manager are set, so the hook may already call Close on
    // the window.
    if (onCreate_) onCreate_(*ui);
    return ui;
}

UIBase* UIMgr::GetUIByPath(const std::string& uiPath) const {
    for (auto& [id, ref] : m_UIOpening)
        if (UIBase* ui = ref.get(); ui && ui->UIPath == uiPath) return ui;
    return nullptr;
}

void UIMgr::CreateUIByPathAsync(const std::string& uiPath, LoadAction act, bool onlyOne) {
    CreateUIByPathAsyncEx(uiPath, std::move(act), onlyOne);
}

void UIMgr::CreateUIByPathAsyncEx(const std::string& uiPath, LoadAction act, bool onlyOne) {
    if (!ready_) return;
    UIBase* ui = nullptr;
    // A reused window completes the request here, before this call returns; otherwise the callback
    // runs later from PollLoads.
    if (__JudgeCacheAndShow(uiPath, onlyOne, ui)) {
        if (act) act(ui->gameObject());
        return;
    }
    // The callback is stored before the check for a running load, so a second request for the same
    // path joins the first: one window is made and both callbacks receive it, whatever onlyOne
    // says.
    __AddloadAction(uiPath, std::move(act));
    if (__loadStateDic.count(uiPath)) return;
    // Without an asset group a null request is stored, which PollLoads treats as finished and
    // failed.
    __loadStateDic[uiPath] = assets ? assets->LoadAsync<platform::Template>(uiPath) : nullptr;
    if (pollHook_ < 0)
        pollHook_ =
            platform::Engine::Get().AddHook(platform::FramePhase::Update, [this] { PollLoads(); });
}

void UIMgr::__AddloadAction(const std::string& uiPath, LoadAction act) {
    if (!act) return;
    LoadAction& slot = __loadActionDic[uiPath];
    if (!slot) {
        slot = std::move(act);
        return;
    }
    // Wraps the earlier chain as the first step, so callbacks a, b and c run in the order they
    // were added.
    slot = [first = std::move(slot), second = std::move(act)](platform::GameObject* g) {
        first(g);
        second(g);
    };
}

void UIMgr::PollLoads() {
    // Finished paths are collected first, because the loop below erases entries and its callbacks
    // may add new ones, either of which could break an iteration over the map.
    std::vector<std::string> done;
    for (auto& [path, request] : __loadStateDic)
        if (!request || request->isDone()) done.push_back(path);
    for (const std::string& path : done) {
        std::shared_ptr<platform::AssetRequest> request = __loadStateDic[path];
        // Request and callback leave their tables before the callback runs, so a callback that
        // asks for the same path again starts a fresh load instead of joining this finished one.
        __loadStateDic.erase(path);
        LoadAction act;
        if (auto it = __loadActionDic.find(path); it != __loadActionDic.end()) {
            act = std::move(it->second);
            __loadActionDic.erase(it);
        }
        auto* tpl = request ? request->As<platform::Template>() : nullptr;
        platform::GameObject* obj = tpl ? platform::Instantiate(*tpl, nullptr, assets) : nullptr;
        if (!obj) {
            // A failed load is logged and its callbacks hear of it with nullptr.
            XDebug::LogError("cannot load the window " + path, 1);
            if (act) act(nullptr);
            continue;
        }
        UIBase* ui = HandleUI(obj, &path);
        ui->UIPath = path;
        if (act) act(obj);
    }
    // Checked after the callbacks, so a load that one of them started keeps the hook alive.
    if (__loadStateDic.empty() && pollHook_ >= 0) {
        platform::Engine::Get().RemoveHook(pollHook_);
        pollHook_ = -1;
    }
}

void UIMgr::Close(int64_t uiGUID, bool force) {
    auto it = m_UIOpening.find(uiGUID);
    if (it == m_UIOpening.end()) return;
    platform::Ref<UIBase> ref = it->second;
    // Erased before OnClose runs, so a close callback that calls Close on the same window finds no
    // entry and returns instead of recursing. The copied reference still shows whether the window
    // survived the callback.
    m_UIOpening.erase(it);
    UIBase* ui = ref.get();
    if (!ui) return;
    ui->OnClose();
    if (!ref) return;  // the close callback destroyed it
    // Force overrides the close type, so even a window meant for reuse is destroyed.
    if (force || ui->CloseType() == 0) {
        platform::Destroy(ui->gameObject());
    } else if (ui->CloseType() == 1) {
        ui->gameObject()->SetActive(false);
        m_UIClose[ui->UIPath].push_back(ref);
    }
}

void UIMgr::CloseAll(bool force) {
    // Works on a copy of the GUIDs, since Close erases from the table and close callbacks may
    // change it too. A window opened by such a callback is not in the copy and stays open.
    std::vector<int64_t> ids;
    ids.reserve(m_UIOpening.size());
    for (auto& [id, ui] : m_UIOpening)
        ids.push_back(id);
    for (int64_t id : ids)
        Close(id, force);
}

size_t UIMgr::hiddenCount(const std::string& uiPath) const {
    auto it = m_UIClose.find(uiPath);
    return it == m_UIClose.end() ? 0 : it->second.size();
}

void UIMgr::Forget(UIBase* ui) {
    // The reference may already read as null while its object is being destroyed, so an empty
    // entry under this GUID counts as this window. A different live window under the GUID is left
    // alone.
    if (auto it = m_UIOpening.find(ui->GUID);
        it != m_UIOpening.end() && (!it->second || it->second.get() == ui))
        m_UIOpening.erase(it);
    if (!ui->holdsAsset_) return;
    ui->holdsAsset_ = false;
    // UIPath must still be the path that HandleUI counted. With two windows of one path, the first
    // destruction lowers the count from 2 to 1 and the second reaches 0 and releases the template.
    auto it = instances_.find(ui->UIPath);
    if (it == instances_.end()) return;
    if (--it->second <= 0) {
        instances_.erase(it);
        if (assets) assets->Release(ui->UIPath);
    }
}

}  // namespace LumBasic::UI
