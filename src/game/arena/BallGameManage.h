#pragma once
// The arena game's hub, created by the module's initialisation and living as long as the
// module: the balls of the running match, the player's ball, the pause and game-over flags,
// the match clock, and the game's managers, created on first use.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/arena/ArenaOutlets.h"
#include "platform/core/Component.h"
#include "platform/core/DateTime.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class AssetGroup;
class GameObject;
}  // namespace platform
namespace LumBasic::UI {
class UIMgr;
}
namespace InformationCollection {
class ICMgr;
}

namespace Korvo::Rondafel {

class BallAnimatorManage;
class BallAudioSourceManage;
class BallData;
class BallEffectManage;
class BallForceManage;
class BallGameScene;
class BallInput;
class BallPlayerPrefsManage;
enum class JoyType;
class ShopInfo;

class BallGameManage : public platform::Component {
public:
    BallGameManage();
    ~BallGameManage() override;

    // The module's asset group and window manager, which outlive the hub.
    void Init(platform::AssetGroup* moduleAssets, LumBasic::UI::UIMgr* moduleWinMgr);
    // The timed award becomes available after the stored remaining minutes.
    void UpdataAwardTime();
    void ResetData();

    // BallConst::BallData from the module's asset group, loaded once; null when it is
    // missing or of another type (logged).
    BallData* ballData();
    // The save data on the child object "BallPlayerPrefsManage", created on first use.
    BallPlayerPrefsManage* playerPrefsManage();
    // The live arena; found again once the old one has gone.
    BallGameScene* gameScene();
    BallForceManage* forceManage();
    // The effect and animation managers under the live arena, made again for each match;
    // null while no arena stands.
    BallEffectManage* effectManage();
    BallAnimatorManage* animatorManage();
    // The sounds and music from BallConst::AudioSourceManage under this object, kept for
    // the module's life; null (logged once) when the template is missing.
    BallAudioSourceManage* audioSourceManage();
    // The analytics fan-out on the child object "ICMgr", created on first use.
    InformationCollection::ICMgr* iCMgr();
    // The opponents' display names, shuffled on first use after ClearNames().
    const std::vector<std::string>& names();
    void ClearNames() { _names.clear(); }

    // The template at `path` from the module's asset group, instantiated under `parent`
    // (at the top level when null); null (logged) when there is no such template.
    platform::GameObject* CerateGameObj(const std::string& path, platform::GameObject* parent);

    // The match set-up the hall's start button performs: arena, map, balls with their
    // skins, counters. The match stays paused until StartSignal().
    void StartMatch();
    // Ends the match's scene: the arena with its balls, camera and effects, freed at the
    // end of the frame. The finish screen and the back button end a match this way.
    void DestroyArena();
    // The ready-go: the balls are released 1.4 seconds later.
    void StartSignal();
    static constexpr float kReadyGoSeconds = 1.4f;

    bool isPause = false;
    // The opponents' AI steers the player's ball too (the headless bot matches).
    bool steerPlayer = false;
    bool isBureauAddGold = false;
    // Seat -> ball of the running match; seat order. Entries of a destroyed arena read null
    // until the next ResetData().
    std::map<int, platform::Ref<BallInput>> ballInputDict;
    platform::Ref<BallInput> selfBallInput;
    bool isDetectionGameOver = false;
    float TotalSeconds = 0;
    platform::DateTime adLableTime;
    platform::DateTime awardTargetTime;
    platform::AssetGroup* assets = nullptr;
    LumBasic::UI::UIMgr* winMgr = nullptr;
    // What the match reaches of the subsystems around it, installed by them at the start.
    ArenaOutlets outlets;
    // Who listens to the on-screen joystick: the player's ball, set when it spawns.
    std::function<void(platform::Vec2, JoyType)> onJoystickPressing;

private:
    // One ball at `seat` dressed in the three skins, initialised and given its attribute sums.
    BallInput* CreateBall(int seat, ShopInfo* person, ShopInfo* car, ShopInfo* tail);
    platform::Routine ReleaseAfter(float seconds);

    platform::Ref<BallData> _ballData;
    platform::Ref<BallPlayerPrefsManage> _playerPrefsManage;
    platform::Ref<BallGameScene> _gameScene;
    platform::Ref<InformationCollection::ICMgr> _iCMgr;
    std::unique_ptr<BallForceManage> _forceManage;
    platform::Ref<BallEffectManage> _effectManage;
    platform::Ref<BallAnimatorManage> _animatorManage;
    platform::Ref<BallAudioSourceManage> _audioSourceManage;
    bool _audioSourceMissing = false;
    std::vector<std::string> _names;
};

// The hub as every arena and screen component reaches it: through the module registered in
// the shell's data center under BallConst::key. Null while the arena module is not running.
BallGameManage* FindBallGameManage();

}  // namespace Korvo::Rondafel
