#pragma once
// Small helpers the match screens share: the hub, the window manager and the save data.
#include <string>
#include <vector>

namespace platform {
class Fields;
class GameObject;
class Sprite;
}  // namespace platform

namespace LumBasic::UI {
class UIMgr;
}

namespace Korvo::Rondafel {

struct ArenaOutlets;
class BallPlayerPrefsManage;

// The arena module's window manager; null while the module is not running.
LumBasic::UI::UIMgr* WinMgr();
// The running module's arena outlets; all empty while the module is not running.
const ArenaOutlets& Outlets();
// The player's save data; null while the module is not running.
BallPlayerPrefsManage* Prefs();
// Sprites named by a list field of asset paths (missing ones stay null, logged by the loader).
std::vector<platform::Sprite*> LoadSprites(const platform::Fields& f, const char* key);
platform::Sprite* LoadSprite(const platform::Fields& f, const char* key);

}  // namespace Korvo::Rondafel
