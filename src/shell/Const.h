#pragma once
// Path templates of module switching; {0} is the module key.
namespace Korvo::Main {

struct Const {
    static constexpr const char* SettingPathFormat = "Games/{0}/GameSetting";
    static constexpr const char* ScenePathFormat = "Games/{0}/GameMain";
    static constexpr const char* SceneNameFormat = "Games/{0}/GameMain";
};

}  // namespace Korvo::Main
