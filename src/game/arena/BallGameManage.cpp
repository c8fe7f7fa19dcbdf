/*
 * Acts as the hub of the arena game: it creates the managers on first use, loads assets, and
 * builds and tears down matches. Init must come first, because each loader returns null until the
 * asset group is set. StartMatch then instantiates the arena, fills it with one ball per seat and
 * leaves the match paused until StartSignal's delay has passed. The effect and animator managers
 * hang under the arena and go with it, while the save data, the sound and the collected
 * information hang under the hub and stay.
 */
#include "game/arena/BallGameManage.h"

#include "datanet/ICMgr.h"
#include "game/arena/ArenaModule.h"
#include "game/arena/ArenaOutlets.h"
#include "game/arena/ArenaReports.h"
#include "game/arena/BallAnimatorManage.h"
#include "game/arena/BallAudioSourceManage.h"
#include "game/arena/BallCar.h"
#include "game/arena/BallConst.h"
#include "game/arena/BallData.h"
#include "game/arena/BallDataSystem.h"
#include "game/arena/BallEffectManage.h"
#include "game/arena/BallForceManage.h"
#include "game/arena/BallGameScene.h"
#include "game/arena/BallInput.h"
#include "game/progression/BallPlayerPrefsManage.h"
#include "platform/assets/AssetGroup.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"
#include "platform/core/Clock.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Saturate.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Text.h"
#include "shell/GameMainC.h"
#include "shell/KRMain.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(BallGameManage);

// Both are defined here, where BallForceManage is a complete type, which a unique_ptr needs in
// order to delete it.
BallGameManage::BallGameManage() = default;
BallGameManage::~BallGameManage() = default;

void BallGameManage::Init(platform::AssetGroup* moduleAssets, LumBasic::UI::UIMgr* moduleWinMgr) {
    assets = moduleAssets;
    winMgr = moduleWinMgr;
    iCMgr()->Init();
    InstallArenaReports(*this);
    UpdataAwardTime();
}

// Turns the minutes left into a fixed point in time: 10 minutes left at 12:00 gives 12:10, and the
// remainder can be read from the clock without counting down.
void BallGameManage::UpdataAwardTime() {
    awardTargetTime = platform::Clock::Now() +
                      platform::TimeSpan::FromMinutes(playerPrefsManage()->awardResidueMinutes());
}

// Also lifts the pause, so StartMatch has to set isPause after this call.
void BallGameManage::ResetData() {
    isPause = false;
    ballInputDict.clear();
}

// Only a successful load is kept. After a failure each call tries again and logs again, and
// callers must handle null.
BallData* BallGameManage::ballData() {
    if (BallData* loaded = _ballData.get()) return loaded;
    BallData* loaded = assets ? assets->Load<BallData>(BallConst::BallData) : nullptr;
    if (!loaded)
        platform::Log::Error(std::string("no match data record ") + BallConst::BallData +
                             " in the arena module's assets");
    _ballData = loaded;
    return loaded;
}

BallPlayerPrefsManage* BallGameManage::playerPrefsManage() {
    if (BallPlayerPrefsManage* p = _playerPrefsManage.get()) return p;
    platform::GameObject* child =
        platform::GameObject::Create("BallPlayerPrefsManage", gameObject()->transform());
    _playerPrefsManage = child->AddComponent<BallPlayerPrefsManage>();
    // The catalogue is handed over as a callback, so the tuning record is loaded when the save
    // data first asks for it and not here.
    _playerPrefsManage->SetCatalogue([this]() -> SkinCatalogue* { return ballData(); });
    return _playerPrefsManage.get();
}

InformationCollection::ICMgr* BallGameManage::iCMgr() {
    if (auto* m = _iCMgr.get()) return m;
    platform::GameObject* child = platform::GameObject::Create("ICMgr", gameObject()->transform());
    _iCMgr = child->AddComponent<InformationCollection::ICMgr>();
    return _iCMgr.get();
}

// Searches the scene only while no live reference is held. The result is null between matches.
BallGameScene* BallGameManage::gameScene() {
    if (BallGameScene* s = _gameScene.get()) return s;
    _gameScene = platform::GameObject::FindObjectOfType<BallGameScene>();
    return _gameScene.get();
}

BallForceManage* BallGameManage::forceManage() {
    if (!_forceManage) _forceManage = std::make_unique<BallForceManage>(*this);
    return _forceManage.get();
}

// Null without an arena. When the arena is destroyed the cached reference goes too, and the next
// match gets a new manager.
BallEffectManage* BallGameManage::effectManage() {
    if (BallEffectManage* e = _effectManage.get()) return e;
    BallGameScene* scene = gameScene();
    if (!scene) return nullptr;
    platform::GameObject* obj =
        platform::GameObject::Create("BallEffectManage", scene->transform());
    BallEffectManage* e = obj->AddComponent<BallEffectManage>();
    // CreateEffect instantiates through this pointer and returns null while it is unset.
    e->gameManage = this;
    e->Init();
    _effectManage = e;
    return e;
}

BallAnimatorManage* BallGameManage::animatorManage() {
    if (BallAnimatorManage* a = _animatorManage.get()) return a;
    BallGameScene* scene = gameScene();
    if (!scene) return nullptr;
    platform::GameObject* obj =
        platform::GameObject::Create("BallAnimatorManage", scene->transform());
    BallAnimatorManage* a = obj->AddComponent<BallAnimatorManage>();
    a->Init();
    _animatorManage = a;
    return a;
}

BallAudioSourceManage* BallGameManage::audioSourceManage() {
    if (BallAudioSourceManage* a = _audioSourceManage.get()) return a;
    if (_audioSourceMissing) return nullptr;
    platform::GameObject* obj = CerateGameObj(BallConst::AudioSourceManage, gameObject());
    BallAudioSourceManage* a = obj ? obj->GetComponent<BallAudioSourceManage>() : nullptr;
    if (!a) {
        // Logged once; the match plays on without sound.
        _audioSourceMissing = true;
        // An instance without the expected component is useless, so it is removed and the flag
        // above prevents further attempts.
        if (obj) platform::Destroy(obj);
        return nullptr;
    }
    _audioSourceManage = a;
    return a;
}

// Splits the comma-separated text once and keeps the names in shuffled order, which BallDataSystem
// indexes by seat.
const std::vector<std::string>& BallGameManage::names() {
    if (!_names.empty()) return _names;
    auto* text = assets ? assets->Load<platform::TextAsset>("Games/Rondafel/names") : nullptr;
    if (!text) {
        platform::Log::Error("no \"names\" text in the arena module's assets");
        return _names;
    }
    std::string_view rest = text->text;
    while (!rest.empty()) {
        // For the last name find returns npos, and substr then takes the whole rest.
        size_t comma = rest.find(',');
        std::string_view piece = rest.substr(0, comma);
        while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.back())))
            piece.remove_suffix(1);
        while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.front())))
            piece.remove_prefix(1);
        // Puts each further name in front of a random one already placed: with B, A in the list, C
        // goes to index 0 or 1. The empty list is handled apart because there is no index to draw
        // from.
        int at = _names.empty() ? 0 : platform::Random::Range(0, static_cast<int>(_names.size()));
        _names.insert(_names.begin() + at, std::string(piece));
        // Has to stop before the advance below: npos + 1 wraps to 0, nothing would be removed and
        // the loop would never end.
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return _names;
}

// A null parent puts the object at the top level. Both a missing asset group and a missing
// template give null, so callers check the result.
platform::GameObject* BallGameManage::CerateGameObj(const std::string& path,
                                                    platform::GameObject* parent) {
    auto* tpl = assets ? assets->Load<platform::Template>(path) : nullptr;
    if (!tpl) {
        platform::Log::Error("no template " + path + " in the arena module's assets");
        return nullptr;
    }
    return platform::Instantiate(*tpl, parent ? parent->transform() : nullptr, assets);
}

namespace {

// The returned pointer refers into the record's own vectors, so it must not outlive the record or
// a change to those lists. Null means that no level holds a skin.
ShopInfo* FindSkin(std::vector<ShopInfoLevel>& levels, const std::string& spriteName) {
    for (ShopInfoLevel& level : levels)
        for (ShopInfo& skin : level.shopInfos)
            if (skin.spriteName() == spriteName) return &skin;
    // A selection the catalogue no longer has falls back to its first skin.
    for (ShopInfoLevel& level : levels)
        if (!level.shopInfos.empty()) return &level.shopInfos.front();
    return nullptr;
}

// Draws the level first and then a skin in it, so levels are equally likely whatever their size:
// with levels of 2 and 10 skins, each skin has a chance of 1/4 or 1/20. An empty level gives null,
// and the ball goes without that part.
ShopInfo* RandomSkin(std::vector<ShopInfoLevel>& levels) {
    if (levels.empty()) return nullptr;
    ShopInfoLevel& level = levels[platform::Random::Range(0, static_cast<int>(levels.size()))];
    if (level.shopInfos.empty()) return nullptr;
    return &level.shopInfos[platform::Random::Range(0, static_cast<int>(level.shopInfos.size()))];
}

}  // namespace

// Without a tuning record it returns before anything is counted, sent or opened.
void BallGameManage::StartMatch() {
    BallData* data = ballData();
    if (!data) return;
    ArenaOutlets& out = outlets;
    BallPlayerPrefsManage* prefs = playerPrefsManage();

    isBureauAddGold = false;
    if (out.sendButtonClick) out.sendButtonClick(BallConst::ButtonID_120100);
    if (out.sendEvent) out.sendEvent("start");
    if (out.openMatchWindows) out.openMatchWindows();

    TotalSeconds = 0;
    // The saturating add stops at the largest value, so the stored counter cannot wrap round to a
    // negative number.
    prefs->set_gamesNumber(platform::SaturatingAdd(prefs->gamesNumber(), 1));
    ClearNames();

    // The record stores gravity as a positive strength; 30 becomes a pull of -30 along y. This is
    // set for the whole physics world, not just for the arena.
    platform::Physics::set_gravity({0, -data->gravity, 0});

    platform::GameObject* arena = CerateGameObj(BallConst::BallGameScenePath, nullptr);
    BallGameScene* scene = arena ? arena->GetComponent<BallGameScene>() : nullptr;
    if (!scene) {
        platform::Log::Error(std::string(BallConst::BallGameScenePath) + " holds no BallGameScene");
        if (arena) platform::Destroy(arena);
        return;
    }
    // Stored before any ball is made, because CreateBall and the arena managers reach the scene
    // through gameScene().
    _gameScene = scene;
    scene->InitChangjing();

    ResetData();
    // Must follow ResetData, which clears the flag. The match stays paused until ReleaseAfter
    // lifts it.
    isPause = true;

    // Seat 0 is the player and wears the saved selection.
    CreateBall(0, FindSkin(data->PersonShopInfos, prefs->nowPerson()),
               FindSkin(data->CarShopInfos, prefs->nowCar()),
               FindSkin(data->TailShopInfos, prefs->nowTail()));
    // chairsNumber includes the player, so 8 chairs make the opponents 1 to 7.
    for (int seat = 1; seat < data->chairsNumber; ++seat) {
        // Drawn into locals because C++ leaves the evaluation order of arguments open; this way
        // the random numbers are used in a fixed order.
        ShopInfo* person = RandomSkin(data->PersonShopInfos);
        ShopInfo* car = RandomSkin(data->CarShopInfos);
        ShopInfo* tail = RandomSkin(data->TailShopInfos);
        CreateBall(seat, person, car, tail);
    }

    prefs->set_GameStartNum(platform::SaturatingAdd(prefs->GameStartNum(), 1));
    if (out.closeHall) out.closeHall();
    // The match's numbers and the opponents' names are in the font before it plays.
    auto* names = assets ? assets->Load<platform::TextAsset>("Games/Rondafel/names") : nullptr;
    platform::Text::PrewarmGlyphs("0123456789" + (names ? names->text : std::string()));
}

// Call it only while an arena exists, since the ball becomes a child of the scene object. Each
// skin may be null; that part is then left out and adds nothing to the sums.
BallInput* BallGameManage::CreateBall(int seat, ShopInfo* person, ShopInfo* car, ShopInfo* tail) {
    BallGameScene* scene = gameScene();
    platform::GameObject* ball = CerateGameObj(BallConst::BallCtr, scene->gameObject());
    BallInput* input = ball ? ball->GetComponent<BallInput>() : nullptr;
    if (!input) {
        platform::Log::Error(std::string(BallConst::BallCtr) + " holds no BallInput");
        if (ball) platform::Destroy(ball);
        return nullptr;
    }
    // The skins: the character and the car on the ball's anchors, the tail on the car's.
    auto mount = [&](ShopInfo* skin, platform::GameObject* anchor) -> platform::GameObject* {
        if (!skin || !anchor || skin->obj.empty()) return nullptr;
        return CerateGameObj(skin->obj, anchor);
    };
    mount(person, input->personPos.get());
    // The car comes before the tail because the tail's anchor is on the car. Without a BallCar or
    // its anchor the tail goes on the ball's car anchor.
    platform::GameObject* carObj = mount(car, input->carPos.get());
    BallCar* ballCar = carObj ? carObj->GetComponentInChildren<BallCar>(true) : nullptr;
    platform::GameObject* tailAnchor =
        ballCar && ballCar->tailPos ? ballCar->tailPos.get() : input->carPos.get();
    mount(tail, tailAnchor);

    input->InitInput(seat);
    BallDataSystem* record = input->dataSystem.get();
    // The sums start from zero and add up the three parts: force additions of 5, 0 and 3 give 8.
    record->skinGoldAddition = record->skinForceAddition = 0;
    record->skinSpeedAddition = record->skinStabilizationAddition = 0;
    for (ShopInfo* skin : {person, car, tail}) {
        if (!skin) continue;
        record->skinGoldAddition += skin->skinGoldAddition;
        record->skinForceAddition += skin->skinForceAddition;
        record->skinSpeedAddition += skin->skinSpeedAddition;
        record->skinStabilizationAddition += skin->skinStabilizationAddition;
    }
    return input;
}

void BallGameManage::DestroyArena() {
    BallGameScene* scene = gameScene();
    if (!scene) return;
    // The references into the arena are dropped before it is destroyed, so the hub does not hand
    // out managers that are about to go. Without an arena the method does nothing.
    _gameScene = nullptr;
    _effectManage = nullptr;
    _animatorManage = nullptr;
    platform::Destroy(scene->gameObject());
}

// Returns at once; the pause ends kReadyGoSeconds later in the routine.
void BallGameManage::StartSignal() {
    StartRoutine(ReleaseAfter(kReadyGoSeconds));
}

platform::Routine BallGameManage::ReleaseAfter(float seconds) {
    co_await platform::Wait::Seconds(seconds);
    isPause = false;
}

// Null while the main object is absent, or when the module under this key is not an ArenaModule.
// Callers have to check and may try again later, as BallDataSystem::selfName does.
BallGameManage* FindBallGameManage() {
    Korvo::Main::KRMain* main = Korvo::Main::KRMain::Instance;
    if (!main) return nullptr;
    auto* module =
        dynamic_cast<ArenaModule*>(main->DataCenter().Get<Korvo::Main::GameMainC*>(BallConst::key));
    return module ? module->hub() : nullptr;
}

}  // namespace Korvo::Rondafel
