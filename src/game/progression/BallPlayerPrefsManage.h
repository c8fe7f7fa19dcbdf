#pragma once
// Everything about the player that survives a restart: gold, name, owned and selected
// skins, trials, streaks and the force bonus, the switches, the gift-box countdown and the
// counters. It all lives in the engine's stored settings; every property reads or writes
// the store on each access and nothing is kept here, so every screen sees the last write.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "game/progression/ShopInfo.h"
#include "game/progression/ShopInfoLevel.h"
#include "game/progression/SkinSelectEnum.h"
#include "platform/core/Component.h"
#include "platform/core/DateTime.h"
#include "platform/core/Event.h"

namespace Korvo::Rondafel {

class SkinCatalogue;

class BallPlayerPrefsManage : public platform::Component {
public:
    // The separator after every name of an owned list.
    static constexpr char kListSeparator = '|';
    // The screen size in pixels at the first launch (no accessor: only the screen reads it).
    static constexpr const char* kFirstLaunchWidth = "width";
    static constexpr const char* kFirstLaunchHeight = "height";

    // Where the catalogue comes from: asked on each use, so that it may be loaded late; a
    // null answer (or none given) reads as an empty catalogue.
    void SetCatalogue(std::function<SkinCatalogue*()> catalogue) {
        catalogue_ = std::move(catalogue);
    }
    // First-launch seeding, then the end of expired day trials. Once per application start.
    void Init();

    int Gold() const;
    // Stores the balance, then tells GoldChangeAction's listeners the stored value.
    void set_Gold(int value);
    // Adds (or, negative, takes) gold; the balance stops at the ends of int.
    void AddGold(long long amount);
    platform::Event<int> GoldChangeAction;

    int playerAdditionalForce() const;
    void set_playerAdditionalForce(int value);  // capped at 10, no lower bound
    int continuousWin() const;
    void set_continuousWin(int value);  // a streak of 5 first sets the force bonus to 0
    int continuousLose() const;
    void set_continuousLose(int value);  // a streak of 3 first sets the force bonus to 5

    std::string nowSelfName() const;
    void set_nowSelfName(std::string_view value);
    std::string nowPerson() const;
    void set_nowPerson(std::string_view value);
    std::string nowCar() const;
    void set_nowCar(std::string_view value);
    std::string nowTail() const;
    void set_nowTail(std::string_view value);
    std::string ownPerson() const;
    void set_ownPerson(std::string_view value);
    std::string ownCar() const;
    void set_ownCar(std::string_view value);
    std::string ownTail() const;
    void set_ownTail(std::string_view value);
    std::string tryDaysObjs() const;
    void set_tryDaysObjs(std::string_view value);

    int GameStartNum() const;
    // Also ends the match-count trials that end at this value.
    void set_GameStartNum(int value);
    int gamesNumber() const;
    void set_gamesNumber(int value);
    int TryPersonNum() const;
    void set_TryPersonNum(int value);
    int TryCarNum() const;
    void set_TryCarNum(int value);
    int TryTailNum() const;
    void set_TryTailNum(int value);
    int settingBtnClickNum() const;
    void set_settingBtnClickNum(int value);
    float awardResidueMinutes() const;
    void set_awardResidueMinutes(float value);

    bool isStartOver() const;
    void set_isStartOver(bool value);
    bool isOnShake() const;
    void set_isOnShake(bool value);
    bool isOnSound() const;
    void set_isOnSound(bool value);
    bool isOnBgm() const;
    void set_isOnBgm(bool value);
    bool isWatchAwardVideo() const;
    void set_isWatchAwardVideo(bool value);

    int GetVideoClickNum(std::string_view key) const;
    void SetVideoClickNum(std::string_view key, int num);

    std::string GetNowObj(SkinSelectEnum kind) const;
    void SetNowObj(SkinSelectEnum kind, std::string_view nowName);
    std::string GetOwnObj(SkinSelectEnum kind) const;
    void AddOwnObj(SkinSelectEnum kind, std::string_view newName);
    bool GetExistObj(std::string_view name) const;
    void DeleteObj(std::string_view name);

    void AddTryDaysObj(std::string_view name, int days);
    void ClearTryDaysObj(std::string_view name);
    void ClearTryOutDaysObj();

    // Catalogue skins not owned, person, car then tail; each by level and list order.
    std::vector<ShopInfo*> GetDidntBuyObjs();
    std::vector<ShopInfo*> GetDidntBuyObjs(SkinSelectEnum kind);
    void AddShopInfo(std::vector<ShopInfoLevel>& levels, std::vector<ShopInfo*>& list);
    // The highest level among the owned skins of the kind; -1 when none is owned.
    int GetOwnSupremeLevel(SkinSelectEnum kind);

    // Date-times in the store ("TryDaysObjs" expiries, "SignData") are written in local
    // time as "2026-12-22 23:15:54", whole seconds: one sortable form whatever the device's
    // language. Reading also takes ISO 8601 and the en-US general form
    // ("12/22/2026 11:15:54 PM") that such values were written in before.
    static std::string DateToText(platform::DateTime t);
    static std::optional<platform::DateTime> TextToDate(std::string_view text);
    // A stored date-time; absent or unreadable (logged) reads as the smallest date-time.
    static platform::DateTime GetDate(std::string_view key);
    static void SetDate(std::string_view key, platform::DateTime t);

private:
    // The owned names of the three lists, parsed once per change of the stored lists: a
    // long list (an old or edited save) is not split again on every question.
    struct OwnedNames {
        bool valid = false;
        uint64_t revisions[3] = {};
        std::unordered_set<std::string> names;
    };
    const std::unordered_set<std::string>& Owned() const;
    mutable OwnedNames owned_;

    std::vector<ShopInfoLevel>* Catalogue(SkinSelectEnum kind);
    // Sprite name of the first skin of the kind's first level; "" without one.
    std::string FirstSkinName(SkinSelectEnum kind);
    SkinCatalogue* catalogue();
    std::function<SkinCatalogue*()> catalogue_;
};

}  // namespace Korvo::Rondafel
