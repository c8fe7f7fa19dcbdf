#pragma once
// The layer a window is placed on; the value is also the layer's sorting order.

namespace LumBasic::UI {

enum class UIType {
    HUDUI = 0,
    SceneBack = 1,
    SceneUI = 2,
    WindowUI = 100,
    WarningUI = 200,
    BannerUI = 300,
    LoadingUI = 400,
    DisplayUI = 500,
    TopUI = 600,
};

// Every layer in ascending order, with the name of its layer object.
struct UITypeInfo {
    UIType type;
    const char* name;
};
inline constexpr UITypeInfo kUITypes[] = {
    {UIType::HUDUI, "HUDUI"},         {UIType::SceneBack, "SceneBack"},
    {UIType::SceneUI, "SceneUI"},     {UIType::WindowUI, "WindowUI"},
    {UIType::WarningUI, "WarningUI"}, {UIType::BannerUI, "BannerUI"},
    {UIType::LoadingUI, "LoadingUI"}, {UIType::DisplayUI, "DisplayUI"},
    {UIType::TopUI, "TopUI"},
};

}  // namespace LumBasic::UI
