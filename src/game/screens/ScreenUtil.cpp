/*
 * Gives the screens the running hub's parts and loads the sprites their fields name. The hub is
 * looked up on every call, so callers need not store it.
 */
#include "game/screens/ScreenUtil.h"

#include "game/arena/BallGameManage.h"
#include "platform/assets/AssetGroup.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"

namespace Korvo::Rondafel {

LumBasic::UI::UIMgr* WinMgr() {
    BallGameManage* m = FindBallGameManage();
    return m ? m->winMgr : nullptr;
}

// With a hub running the reference leads into the hub, so it must not be kept beyond the hub's
// life.
const ArenaOutlets& Outlets() {
    BallGameManage* m = FindBallGameManage();
    return m ? m->outlets : ArenaOutlets::None();
}

BallPlayerPrefsManage* Prefs() {
    BallGameManage* m = FindBallGameManage();
    return m ? m->playerPrefsManage() : nullptr;
}

namespace {
// Prefers the asset group the fields came with and falls back to the shared resources. An empty
// path gives null without a load.
platform::Sprite* Load(const platform::Fields& f, const std::string& path) {
    if (path.empty()) return nullptr;
    platform::AssetGroup& g = f.group() ? *f.group() : platform::Resources::Group();
    return g.Load<platform::Sprite>(path);
}
}  // namespace

// Nulls keep their place, so positions match the authored list: three paths with an empty second
// one give three entries.
std::vector<platform::Sprite*> LoadSprites(const platform::Fields& f, const char* key) {
    std::vector<std::string> paths;
    f.Get(key, paths);
    std::vector<platform::Sprite*> out;
    for (const std::string& p : paths)
        out.push_back(Load(f, p));
    return out;
}

platform::Sprite* LoadSprite(const platform::Fields& f, const char* key) {
    return Load(f, f.AssetPath(key));
}

}  // namespace Korvo::Rondafel
