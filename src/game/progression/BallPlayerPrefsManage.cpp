/*
 * Keeps the player's progress as plain keys in PlayerPrefs and lays the rules for skins, trials
 * and streaks on top of them. Init seeds a fresh store from the skin catalogue and then ends
 * expired day trials. The save knows a skin by its sprite name alone: each kind has one key for
 * the selected name and one for a '|' separated list of owned names, and day trials sit in a
 * further list. Ownership questions go through a name set that is rebuilt when one of the three
 * owned lists changes. The catalogue source has to be set before Init, or a first launch cannot be
 * seeded.
 */
#include "game/progression/BallPlayerPrefsManage.h"

#include <algorithm>

#include "game/progression/SkinCatalogue.h"
#include "platform/core/Clock.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Saturate.h"
#include "platform/core/Screen.h"
#include "platform/store/PlayerPrefs.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(BallPlayerPrefsManage);

using platform::PlayerPrefs;

namespace {

// These texts are the save format: with one of them changed, existing saves would read as if that
// value had never been stored.
constexpr const char* kIsStartOver = "isStartOver";
constexpr const char* kPlayerAdditionalForce = "PlayerAdditionalForce";
constexpr const char* kContinuousWin = "ContinuousWin";
constexpr const char* kContinuousLose = "ContinuousLose";
constexpr const char* kNowSelfName = "nowSelfName";
constexpr const char* kNowPerson = "nowPerson";
constexpr const char* kNowCar = "nowCar";
constexpr const char* kNowTail = "nowTail";
constexpr const char* kOwnPerson = "ownPerson";
constexpr const char* kOwnCar = "ownCar";
constexpr const char* kOwnTail = "ownTail";
constexpr const char* kTryDaysObjs = "TryDaysObjs";
constexpr const char* kGameStartNum = "GameStartNum";
constexpr const char* kGamesNumber = "GamesNumber";
constexpr const char* kTryPersonNum = "TryPersonNum";
constexpr const char* kTryCarNum = "TryCarNum";
constexpr const char* kTryTailNum = "TryTailNum";
// Only a prefix: the caller's key is appended to it, so key "shop" is stored under
// "videoClickshop".
constexpr const char* kVideoClick = "videoClick";
constexpr const char* kIsOnShake = "isOnShake";
constexpr const char* kIsOnSound = "isOnSound";
constexpr const char* kIsOnBgm = "isOnBgm";
constexpr const char* kSettingBtnClickNum = "SettingBtnClickNum";
constexpr const char* kAwardResidueMinutes = "awardResidueMinutes";
constexpr const char* kIsWatchAwardVideo = "isWatchAwardVideo";
constexpr const char* kBallGold = "ballGold";

constexpr int kMaxAdditionalForce = 10;
// The order matters: Init and set_GameStartNum index parallel arrays laid out as person, car,
// tail, and DeleteObj and GetDidntBuyObjs visit the kinds in this order.
constexpr SkinSelectEnum kKinds[] = {SkinSelectEnum::Person, SkinSelectEnum::Car,
                                     SkinSelectEnum::Tail};

// Booleans are the texts "True" and "False"; only "True" exactly is true.
bool GetBool(const char* key, bool defaultValue) {
    return PlayerPrefs::GetString(key, defaultValue ? "True" : "False") == "True";
}
void SetBool(const char* key, bool value) {
    PlayerPrefs::SetString(key, value ? "True" : "False");
}

// Gives null for a value outside the three kinds, which SetNowObj turns into a write that does
// nothing.
const char* NowKey(SkinSelectEnum kind) {
    switch (kind) {
        case SkinSelectEnum::Person:
            return kNowPerson;
        case SkinSelectEnum::Car:
            return kNowCar;
        case SkinSelectEnum::Tail:
            return kNowTail;
    }
    return nullptr;
}

const char* OwnKey(SkinSelectEnum kind) {
    switch (kind) {
        case SkinSelectEnum::Person:
            return kOwnPerson;
        case SkinSelectEnum::Car:
            return kOwnCar;
        case SkinSelectEnum::Tail:
            return kOwnTail;
    }
    return nullptr;
}

// Splits at every separator and keeps the empty pieces: "a|b|" gives "a", "b" and "".
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        // For the last piece `end` is npos, so the length is huge and substr cuts it to the rest
        // of the text. An empty text therefore gives one empty piece, not none.
        pieces.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

bool Contains(const std::vector<std::string>& pieces, std::string_view name) {
    return std::find(pieces.begin(), pieces.end(), name) != pieces.end();
}

}  // namespace

SkinCatalogue* BallPlayerPrefsManage::catalogue() {
    return catalogue_ ? catalogue_() : nullptr;
}

// Points into the live catalogue, so the ShopInfo addresses handed out from it are those of the
// catalogue's own skins. Null means there is no catalogue now, and callers have to check for it.
std::vector<ShopInfoLevel>* BallPlayerPrefsManage::Catalogue(SkinSelectEnum kind) {
    SkinCatalogue* data = catalogue();
    if (!data) return nullptr;
    switch (kind) {
        case SkinSelectEnum::Person:
            return &data->PersonShopInfos;
        case SkinSelectEnum::Car:
            return &data->CarShopInfos;
        case SkinSelectEnum::Tail:
            return &data->TailShopInfos;
    }
    return nullptr;
}

std::string BallPlayerPrefsManage::FirstSkinName(SkinSelectEnum kind) {
    std::vector<ShopInfoLevel>* levels = Catalogue(kind);
    if (!levels || levels->empty() || levels->front().shopInfos.empty()) return "";
    return std::string(levels->front().shopInfos.front().spriteName());
}

// ---- start-up

void BallPlayerPrefsManage::Init() {
    // The presence of the key decides, not its value: a stored "False" also counts as an earlier
    // launch and skips the seeding.
    if (!PlayerPrefs::HasKey(kIsStartOver)) {
        SkinCatalogue* data = catalogue();
        const std::string first[] = {FirstSkinName(SkinSelectEnum::Person),
                                     FirstSkinName(SkinSelectEnum::Car),
                                     FirstSkinName(SkinSelectEnum::Tail)};
        // Everything is checked before the first write. When this fails, the marker stays absent
        // and the next start tries the seeding again. It also covers the unchecked dereference of
        // Catalogue(kind) below, since a non-empty first name needs a catalogue for that kind.
        if (!data || first[0].empty() || first[1].empty() || first[2].empty()) {
            platform::Log::Error(
                "the first launch cannot be prepared: the match data or a catalogue's first "
                "level is missing");
        } else {
            // The cast drops any fraction, and the setter still applies its cap of 10.
            set_playerAdditionalForce(static_cast<int>(data->player_Force));
            PlayerPrefs::SetInt(kFirstLaunchWidth, platform::Screen::width());
            PlayerPrefs::SetInt(kFirstLaunchHeight, platform::Screen::height());
            for (int k = 0; k < 3; ++k)
                SetNowObj(kKinds[k], first[k]);
            // Ownership goes by buyEnum and not by position: the first skin of a kind is selected
            // above, but enters the owned list only if it is marked Free.
            for (SkinSelectEnum kind : kKinds)
                for (ShopInfoLevel& level : *Catalogue(kind))
                    for (ShopInfo& skin : level.shopInfos)
                        // The check only matters when a first launch was cut short and is
                        // run again: it then owns nothing twice.
                        if (skin.buyEnum == ShopInfo::BuyEnum::Free &&
                            !GetExistObj(skin.spriteName()))
                            AddOwnObj(kind, skin.spriteName());
            set_Gold(0);
            // The first-launch marker is written last, so that a launch killed half-way
            // through the seeding seeds again at the next start instead of leaving the
            // player without the free skins.
            set_isStartOver(true);
        }
    }
    // Runs at every start, also when the seeding was skipped or failed.
    ClearTryOutDaysObj();
}

// ---- plain properties

int BallPlayerPrefsManage::Gold() const {
    return PlayerPrefs::GetInt(kBallGold, 0);
}
void BallPlayerPrefsManage::set_Gold(int value) {
    // Written before the event fires, so a listener that calls Gold() already reads the new
    // balance. The event also fires when the value is the same as before.
    PlayerPrefs::SetInt(kBallGold, value);
    GoldChangeAction.Invoke(value);
}
void BallPlayerPrefsManage::AddGold(long long amount) {
    // The sum saturates instead of wrapping: 2147483600 plus 100 gives 2147483647. Going through
    // set_Gold keeps the listeners informed.
    set_Gold(platform::SaturatingAdd(Gold(), amount));
}

int BallPlayerPrefsManage::playerAdditionalForce() const {
    return PlayerPrefs::GetInt(kPlayerAdditionalForce, 0);
}
void BallPlayerPrefsManage::set_playerAdditionalForce(int value) {
    // 12 is stored as 10, while -3 stays -3.
    PlayerPrefs::SetInt(kPlayerAdditionalForce, std::min(value, kMaxAdditionalForce));
}

int BallPlayerPrefsManage::continuousWin() const {
    return PlayerPrefs::GetInt(kContinuousWin, 0);
}
void BallPlayerPrefsManage::set_continuousWin(int value) {
    // Tests for exactly 5, so a sixth win leaves the bonus as it then stands. The losing streak is
    // not touched here; resetting it is up to the caller.
    if (value == 5) set_playerAdditionalForce(0);
    PlayerPrefs::SetInt(kContinuousWin, value);
}

int BallPlayerPrefsManage::continuousLose() const {
    return PlayerPrefs::GetInt(kContinuousLose, 0);
}
void BallPlayerPrefsManage::set_continuousLose(int value) {
    // Replaces the bonus rather than adding to it: at the third loss a bonus of 2 or of 8 both
    // become 5. A fourth loss changes nothing.
    if (value == 3) set_playerAdditionalForce(5);
    PlayerPrefs::SetInt(kContinuousLose, value);
}

std::string BallPlayerPrefsManage::nowSelfName() const {
    return PlayerPrefs::GetString(kNowSelfName, "Me");
}
void BallPlayerPrefsManage::set_nowSelfName(std::string_view v) {
    PlayerPrefs::SetString(kNowSelfName, v);
}
std::string BallPlayerPrefsManage::nowPerson() const {
    // The default also serves as the fallback after a day trial: ClearTryOutDaysObj deletes the
    // key, and this name is then the selection. The car and tail getters work the same way.
    return PlayerPrefs::GetString(kNowPerson, "hashiqi");
}
void BallPlayerPrefsManage::set_nowPerson(std::string_view v) {
    PlayerPrefs::SetString(kNowPerson, v);
}
std::string BallPlayerPrefsManage::nowCar() const {
    return PlayerPrefs::GetString(kNowCar, "CarLevel_1_1");
}
void BallPlayerPrefsManage::set_nowCar(std::string_view v) {
    PlayerPrefs::SetString(kNowCar, v);
}
std::string BallPlayerPrefsManage::nowTail() const {
    return PlayerPrefs::GetString(kNowTail, "TwLevel_1_1");
}
void BallPlayerPrefsManage::set_nowTail(std::string_view v) {
    PlayerPrefs::SetString(kNowTail, v);
}
std::string BallPlayerPrefsManage::ownPerson() const {
    return PlayerPrefs::GetString(kOwnPerson);
}
void BallPlayerPrefsManage::set_ownPerson(std::string_view v) {
    PlayerPrefs::SetString(kOwnPerson, v);
}
std::string BallPlayerPrefsManage::ownCar() const {
    return PlayerPrefs::GetString(kOwnCar);
}
void BallPlayerPrefsManage::set_ownCar(std::string_view v) {
    PlayerPrefs::SetString(kOwnCar, v);
}
std::string BallPlayerPrefsManage::ownTail() const {
    return PlayerPrefs::GetString(kOwnTail);
}
void BallPlayerPrefsManage::set_ownTail(std::string_view v) {
    PlayerPrefs::SetString(kOwnTail, v);
}
std::string BallPlayerPrefsManage::tryDaysObjs() const {
    return PlayerPrefs::GetString(kTryDaysObjs);
}
void BallPlayerPrefsManage::set_tryDaysObjs(std::string_view v) {
    PlayerPrefs::SetString(kTryDaysObjs, v);
}

int BallPlayerPrefsManage::GameStartNum() const {
    return PlayerPrefs::GetInt(kGameStartNum, 0);
}
void BallPlayerPrefsManage::set_GameStartNum(int value) {
    PlayerPrefs::SetInt(kGameStartNum, value);
    // The Try numbers hold the GameStartNum value at which a trial ends. With TryCarNum at 7,
    // setting 6 changes nothing, and setting 7 puts the first catalogue car back unless the
    // selected one is owned. The test is for equality, so the counter has to land on the end value
    // itself.
    const int trialEnds[] = {TryPersonNum(), TryCarNum(), TryTailNum()};
    for (int k = 0; k < 3; ++k) {
        if (value != trialEnds[k] || GetExistObj(GetNowObj(kKinds[k]))) continue;
        std::string first = FirstSkinName(kKinds[k]);
        // Without a catalogue there is no name to fall back on, and the selection stays rather
        // than becoming empty.
        if (!first.empty()) SetNowObj(kKinds[k], first);
    }
}
int BallPlayerPrefsManage::gamesNumber() const {
    return PlayerPrefs::GetInt(kGamesNumber, 0);
}
void BallPlayerPrefsManage::set_gamesNumber(int v) {
    PlayerPrefs::SetInt(kGamesNumber, v);
}
int BallPlayerPrefsManage::TryPersonNum() const {
    return PlayerPrefs::GetInt(kTryPersonNum, 0);
}
void BallPlayerPrefsManage::set_TryPersonNum(int v) {
    PlayerPrefs::SetInt(kTryPersonNum, v);
}
int BallPlayerPrefsManage::TryCarNum() const {
    return PlayerPrefs::GetInt(kTryCarNum, 0);
}
void BallPlayerPrefsManage::set_TryCarNum(int v) {
    PlayerPrefs::SetInt(kTryCarNum, v);
}
int BallPlayerPrefsManage::TryTailNum() const {
    return PlayerPrefs::GetInt(kTryTailNum, 0);
}
void BallPlayerPrefsManage::set_TryTailNum(int v) {
    PlayerPrefs::SetInt(kTryTailNum, v);
}
int BallPlayerPrefsManage::settingBtnClickNum() const {
    // Reads 1 when absent, unlike the other counters here, which start at 0.
    return PlayerPrefs::GetInt(kSettingBtnClickNum, 1);
}
void BallPlayerPrefsManage::set_settingBtnClickNum(int v) {
    PlayerPrefs::SetInt(kSettingBtnClickNum, v);
}
float BallPlayerPrefsManage::awardResidueMinutes() const {
    return PlayerPrefs::GetFloat(kAwardResidueMinutes, 10.0f);
}
void BallPlayerPrefsManage::set_awardResidueMinutes(float v) {
    PlayerPrefs::SetFloat(kAwardResidueMinutes, v);
}

bool BallPlayerPrefsManage::isStartOver() const {
    return GetBool(kIsStartOver, false);
}
void BallPlayerPrefsManage::set_isStartOver(bool v) {
    SetBool(kIsStartOver, v);
}
bool BallPlayerPrefsManage::isOnShake() const {
    return GetBool(kIsOnShake, true);
}
void BallPlayerPrefsManage::set_isOnShake(bool v) {
    SetBool(kIsOnShake, v);
}
bool BallPlayerPrefsManage::isOnSound() const {
    return GetBool(kIsOnSound, true);
}
void BallPlayerPrefsManage::set_isOnSound(bool v) {
    SetBool(kIsOnSound, v);
}
bool BallPlayerPrefsManage::isOnBgm() const {
    return GetBool(kIsOnBgm, true);
}
void BallPlayerPrefsManage::set_isOnBgm(bool v) {
    SetBool(kIsOnBgm, v);
}
bool BallPlayerPrefsManage::isWatchAwardVideo() const {
    return GetBool(kIsWatchAwardVideo, false);
}
void BallPlayerPrefsManage::set_isWatchAwardVideo(bool v) {
    SetBool(kIsWatchAwardVideo, v);
}

int BallPlayerPrefsManage::GetVideoClickNum(std::string_view key) const {
    return PlayerPrefs::GetInt(std::string(kVideoClick) + std::string(key), 0);
}
void BallPlayerPrefsManage::SetVideoClickNum(std::string_view key, int num) {
    PlayerPrefs::SetInt(std::string(kVideoClick) + std::string(key), num);
}

// ---- selection and owned lists

std::string BallPlayerPrefsManage::GetNowObj(SkinSelectEnum kind) const {
    switch (kind) {
        case SkinSelectEnum::Person:
            return nowPerson();
        case SkinSelectEnum::Car:
            return nowCar();
        case SkinSelectEnum::Tail:
            return nowTail();
    }
    return "";
}

void BallPlayerPrefsManage::SetNowObj(SkinSelectEnum kind, std::string_view nowName) {
    if (const char* key = NowKey(kind)) PlayerPrefs::SetString(key, nowName);
}

std::string BallPlayerPrefsManage::GetOwnObj(SkinSelectEnum kind) const {
    const char* key = OwnKey(kind);
    return key ? PlayerPrefs::GetString(key) : "";
}

void BallPlayerPrefsManage::AddOwnObj(SkinSelectEnum kind, std::string_view newName) {
    const char* key = OwnKey(kind);
    if (!key) return;
    // Appends without looking for duplicates, so callers ask GetExistObj first. "a|" plus "b"
    // becomes "a|b|"; the closing separator keeps the next name from running into this one.
    PlayerPrefs::SetString(key,
                           PlayerPrefs::GetString(key) + std::string(newName) + kListSeparator);
}

// Compares the store's revisions instead of being told of changes, so set_ownCar, AddOwnObj and
// DeleteObj need not invalidate anything. The reference leads into the cache: its contents can
// change at the next call after such a write, so don't hold on to it.
const std::unordered_set<std::string>& BallPlayerPrefsManage::Owned() const {
    const uint64_t now[3] = {PlayerPrefs::Revision(kOwnPerson), PlayerPrefs::Revision(kOwnCar),
                             PlayerPrefs::Revision(kOwnTail)};
    // The valid flag is needed beside the revisions, which start as zeros: if the store also
    // answered 0, the empty set would pass as parsed.
    if (owned_.valid && std::equal(std::begin(now), std::end(now), std::begin(owned_.revisions)))
        return owned_.names;
    owned_.valid = true;
    std::copy(std::begin(now), std::end(now), std::begin(owned_.revisions));
    owned_.names.clear();
    // The lists joined, as the names were always looked up: a name cut by a missing
    // separator at the end of one list runs on into the next.
    for (std::string& piece : Split(ownPerson() + ownCar() + ownTail(), kListSeparator))
        owned_.names.insert(std::move(piece));
    return owned_.names;
}

// Looks across all three kinds at once, so a name must be unique over persons, cars and tails.
// Only whole names match.
bool BallPlayerPrefsManage::GetExistObj(std::string_view name) const {
    const auto& names = Owned();
    return names.find(std::string(name)) != names.end();
}

void BallPlayerPrefsManage::DeleteObj(std::string_view name) {
    for (SkinSelectEnum kind : kKinds) {
        std::string old = GetOwnObj(kind);
        std::string kept;
        bool found = false;
        for (const std::string& piece : Split(old, kListSeparator)) {
            if (piece == name) found = true;
            // Rebuilding from the pieces removes every copy of the name and tidies the list:
            // deleting "b" from "a|b||c" leaves "a|c|".
            if (piece.empty() || piece == name) continue;
            kept += piece;
            kept += kListSeparator;
        }
        // One write of the whole new list: a kill half-way never loses the other skins.
        if (kept != old) PlayerPrefs::SetString(OwnKey(kind), kept);
        // Stops at the first list that held the name; the lists of later kinds are not read.
        if (found) return;
    }
}

// ---- day trials: "|name,expiry" entries

namespace {
// The entries of a day-trial list other than `name`'s, well-formed ones only.
std::string EntriesWithout(const std::string& list, std::string_view name) {
    std::string kept;
    for (const std::string& piece : Split(list, '|')) {
        // The list starts with '|', so its first piece is empty, splits into one part and is
        // dropped here. Neither a name nor an expiry may contain ',' or '|', or its entry would be
        // lost at the next rewrite.
        std::vector<std::string> parts = Split(piece, ',');
        if (parts.size() != 2 || parts[0] == name) continue;
        kept += "|" + parts[0] + "," + parts[1];
    }
    return kept;
}
}  // namespace

// Removes only the time limit. The skin stays owned and selected, and with its entry gone
// ClearTryOutDaysObj no longer takes it back.
void BallPlayerPrefsManage::ClearTryDaysObj(std::string_view name) {
    std::string kept = EntriesWithout(tryDaysObjs(), name);
    if (kept.empty())
        PlayerPrefs::DeleteKey(kTryDaysObjs);
    else
        set_tryDaysObjs(kept);
}

void BallPlayerPrefsManage::AddTryDaysObj(std::string_view name, int days) {
    // Counts from now, not from an earlier expiry: a second 3-day trial taken with 2 days left
    // ends 3 days from now, not 5.
    platform::DateTime expiry = platform::Clock::Now().AddDays(days);
    // The old entry of the name goes and the new one comes in one write.
    set_tryDaysObjs(EntriesWithout(tryDaysObjs(), name) + "|" + std::string(name) + "," +
                    DateToText(expiry));
    // Only cars get day trials: the skin is filed and selected as the car.
    if (!GetExistObj(name)) {
        // Comes after the trial entry on purpose: a kill in between leaves an entry for a skin not
        // owned, which the next start discards. The other way round the skin would be owned
        // without an end.
        AddOwnObj(SkinSelectEnum::Car, name);
        set_nowCar(name);
    }
}

void BallPlayerPrefsManage::ClearTryOutDaysObj() {
    const std::string old = tryDaysObjs();
    std::string kept;
    for (const std::string& piece : Split(old, '|')) {
        std::vector<std::string> parts = Split(piece, ',');
        if (parts.size() != 2) continue;
        const std::string& name = parts[0];
        // An entry whose skin is no longer owned has nothing to end, so it is dropped without
        // touching the selection.
        if (!GetExistObj(name)) continue;
        std::optional<platform::DateTime> expiry = TextToDate(parts[1]);
        // An expiry that cannot be read (say, written under another language) ends the
        // trial: the skin was only lent.
        if (!expiry)
            platform::Log::Warning("the day trial of " + name + " has an unreadable expiry \"" +
                                   parts[1] + "\"; it ends now");
        // Strictly later: at the very moment of expiry the trial still runs.
        if (!expiry || platform::Clock::Now() > *expiry) {
            DeleteObj(name);
            if (nowPerson() == name) {
                // Deleting the key, not writing a name, brings back the getter's default, which
                // needs no catalogue.
                PlayerPrefs::DeleteKey(kNowPerson);
            } else if (nowCar() == name) {
                PlayerPrefs::DeleteKey(kNowCar);
                platform::Log::Info("day trial over, the car is " + nowCar() + " again");
            } else if (nowTail() == name) {
                PlayerPrefs::DeleteKey(kNowTail);
            }
            continue;
        }
        // Copies the expiry text as it was read, so an untouched list comes out equal to the old
        // one and is not written again.
        kept += "|" + name + "," + parts[1];
    }
    if (kept.empty()) {
        if (PlayerPrefs::HasKey(kTryDaysObjs)) PlayerPrefs::DeleteKey(kTryDaysObjs);
    } else if (kept != old) {
        set_tryDaysObjs(kept);
    }
}

// ---- catalogue queries

void BallPlayerPrefsManage::AddShopInfo(std::vector<ShopInfoLevel>& levels,
                                        std::vector<ShopInfo*>& list) {
    // Appends to the caller's list without clearing it. The pointers lead into `levels` and hold
    // only while those vectors are neither resized nor destroyed.
    for (ShopInfoLevel& level : levels)
        for (ShopInfo& skin : level.shopInfos)
            if (!GetExistObj(skin.spriteName())) list.push_back(&skin);
}

std::vector<ShopInfo*> BallPlayerPrefsManage::GetDidntBuyObjs() {
    std::vector<ShopInfo*> list;
    for (SkinSelectEnum kind : kKinds)
        if (std::vector<ShopInfoLevel>* levels = Catalogue(kind)) AddShopInfo(*levels, list);
    return list;
}

std::vector<ShopInfo*> BallPlayerPrefsManage::GetDidntBuyObjs(SkinSelectEnum kind) {
    std::vector<ShopInfo*> list;
    if (std::vector<ShopInfoLevel>* levels = Catalogue(kind)) AddShopInfo(*levels, list);
    return list;
}

int BallPlayerPrefsManage::GetOwnSupremeLevel(SkinSelectEnum kind) {
    int best = -1;
    std::vector<ShopInfoLevel>* levels = Catalogue(kind);
    if (!levels) return best;
    // Uses the kind's own list rather than GetExistObj, so a name filed under another kind doesn't
    // count. Owned names absent from the catalogue are ignored: owning skins of levels 1 and 3
    // gives 3, owning only unknown ones gives -1.
    std::vector<std::string> owned = Split(GetOwnObj(kind), kListSeparator);
    for (ShopInfoLevel& level : *levels)
        for (ShopInfo& skin : level.shopInfos)
            if (Contains(owned, skin.spriteName())) best = std::max(best, skin.level());
    return best;
}

// ---- date-times

std::string BallPlayerPrefsManage::DateToText(platform::DateTime t) {
    // Cuts the fraction off instead of rounding: 23:15:54.9 is written as 23:15:54. A time read
    // back can thus be up to a second earlier than the one stored.
    return platform::DateTime{t.ticks - t.ticks % platform::TimeSpan::TicksPerSecond}.ToString();
}

std::optional<platform::DateTime> BallPlayerPrefsManage::TextToDate(std::string_view text) {
    return platform::DateTime::Parse(std::string(text));
}

platform::DateTime BallPlayerPrefsManage::GetDate(std::string_view key) {
    // The default is the smallest date-time as text, so an absent key takes the normal parsing
    // path and is not logged as unreadable.
    std::string text = PlayerPrefs::GetString(key, DateToText(platform::DateTime::MinValue()));
    if (std::optional<platform::DateTime> t = TextToDate(text)) return *t;
    platform::Log::Warning("the stored date-time " + std::string(key) + " \"" + text +
                           "\" cannot be read; it counts as the smallest date-time");
    return platform::DateTime::MinValue();
}

void BallPlayerPrefsManage::SetDate(std::string_view key, platform::DateTime t) {
    PlayerPrefs::SetString(key, DateToText(t));
}

}  // namespace Korvo::Rondafel
