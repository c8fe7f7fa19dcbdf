/*
 * Simulates a global advertising SDK on top of a SimulatedAdNetwork, which supplies the timing,
 * the chance of failure and the delivery thread. Units are registered per kind first; a request
 * then goes through Load, which marks the unit as holding an advert, and a show uses that advert
 * up. Outcomes are not returned to the caller but raised as events from answers queued on the
 * network. Registrations, held adverts and event handlers all sit in one State, reached through
 * S(): the running engine's if there is one, otherwise a detached stand-by.
 */
#include "platform/ads/Mintegral.h"

#include <map>

#include <nlohmann/json.hpp>

#include "platform/ads/AdNetworks.h"

namespace platform {
namespace {

// The values index the per-kind arrays in State, and kKinds gives their size, so it has to stay
// last. The order also decides the order in which RegisteredUnits lists the kinds.
enum Kind { kRewarded, kInterstitialVideo, kInterstitial, kAppWall, kNative, kKinds };

}  // namespace

// Derives from Events so that handlers live and die with the holdings, and events() can hand out
// the same object. It has no lock of its own: the main thread uses it between pumps, and answers
// use it while the main thread waits inside Pump.
struct MintegralSdk::State : Events {
    bool initialized = false;
    std::string appId, appKey;
    std::set<std::string> registered[kKinds];
    std::set<std::string> ready[kKinds];  // units holding a loaded advert
    std::string nativeCategory = "ALL";
    std::vector<MintegralNativeTemplate> nativeTemplates;
    std::vector<std::pair<std::string, std::string>> views;
    std::vector<std::string> appWalls;
    int campaigns = 0;
};

namespace {

// Weak, so this slot never keeps an engine's state alive; once the owner lets go, lock() fails and
// Live falls back to Detached.
std::weak_ptr<MintegralSdk::State>& LiveSlot() {
    static std::weak_ptr<MintegralSdk::State> live;
    return live;
}
std::shared_ptr<MintegralSdk::State>& Detached() {
    static auto detached = std::make_shared<MintegralSdk::State>();
    return detached;
}
std::shared_ptr<MintegralSdk::State> Live() {
    if (auto s = LiveSlot().lock()) return s;
    return Detached();
}
// The shared pointer from Live is gone when this returns, so the reference lasts only as long as
// the state's owner does. Use it at once rather than storing it across an engine's end.
MintegralSdk::State& S() {
    return *Live();
}

// An answer raised on the network's thread holds the engine's state weakly and is dropped
// once that state is gone. Draining the network when an engine goes was the alternative,
// but the network outlives engines (its settings, random sequence and AdMob's answers with
// it) and a weak hold is safe whatever is still queued; the main thread waits while the
// network's thread delivers, so the lock never races the owner's release.
template <typename F>
auto Held(F f) {
    // Live() is evaluated here, when the answer is made, not when it is delivered: an answer
    // belongs to the state that asked, even if another engine has opened since. The locked pointer
    // then keeps that state alive until the handler returns.
    return [w = std::weak_ptr<MintegralSdk::State>(Live()), f](auto&&... args) {
        if (auto s = w.lock()) f(*s, args...);
    };
}

const char* kNotRegistered = "the unit id is not registered with the SDK";

// A load for a registered unit: after the latency the unit holds an advert (`loaded`), or
// `failed` gets the network's message.
template <typename Loaded, typename Failed>
void Load(Kind kind, const std::string& unitId, Loaded loaded, Failed failed) {
    auto& net = MintegralSdk::Network();
    // Registration is checked at the time of the request. A refusal still goes through the
    // schedule, so the caller never hears its failure event from inside its own call, and it
    // neither counts as a load request nor draws from the network's random sequence.
    if (!S().registered[kind].count(unitId)) {
        net.After(0, Held([failed](MintegralSdk::State& s) { failed(s, kNotRegistered); }));
        return;
    }
    net.RequestLoad(Held([kind, unitId, loaded](MintegralSdk::State& s) {
                        // Marked ready before the event is raised, so a handler that asks
                        // IsVideoReadyToPlay already gets true. As this is a set, loading a unit
                        // twice still leaves one advert to show.
                        s.ready[kind].insert(unitId);
                        loaded(s);
                    }),
                    Held([failed](MintegralSdk::State& s, const std::string& e) { failed(s, e); }));
}

// Builds the JSON text sent with onNativeLoaded: an "objects" array with a single campaign whose
// values are all strings. Serial 1 gives adId "1001", packageName "com.example.game1" and index
// "1".
std::string CampaignList(int serial) {
    nlohmann::json c = {{"adId", std::to_string(1000 + serial)},
                        {"packageName", "com.example.game" + std::to_string(serial)},
                        {"appName", "Test game " + std::to_string(serial)},
                        {"appDesc", "A test campaign of the simulated network"},
                        {"appSize", "42"},
                        {"iconUrl", ""},
                        {"imageUrl", ""},
                        {"adCall", "Install"},
                        {"type", "1"},
                        {"timestamp", std::to_string(serial)},
                        {"dataTemplate", "2"},
                        {"index", std::to_string(serial)}};
    return nlohmann::json{{"objects", nlohmann::json::array({c})}}.dump();
}

}  // namespace

SimulatedAdNetwork& MintegralSdk::Network() {
    return AdNetworks::Mintegral();
}

// Only records the values; loads depend on a unit's registration and do not look at the
// initialized flag.
void MintegralSdk::Init(const std::string& appId, const std::string& appKey) {
    S().initialized = true;
    S().appId = appId;
    S().appKey = appKey;
}
bool MintegralSdk::initialized() {
    return S().initialized;
}

void MintegralSdk::InitRewardedVideoSDK(const std::vector<std::string>& ids) {
    for (auto& id : ids)
        S().registered[kRewarded].insert(id);
}
void MintegralSdk::InitInterstitialVideoSDK(
    const std::vector<MintegralInterstitialVideoUnit>& units) {
    for (auto& u : units)
        S().registered[kInterstitialVideo].insert(u.adUnitId);
}
void MintegralSdk::InitInterstitialSDK(const std::vector<MintegralInterstitialUnit>& units) {
    for (auto& u : units)
        S().registered[kInterstitial].insert(u.adUnitId);
}
void MintegralSdk::InitAppWallSDK(const std::vector<std::string>& ids) {
    for (auto& id : ids)
        S().registered[kAppWall].insert(id);
}
void MintegralSdk::InitNativeSDK(const std::vector<MintegralNativeUnit>& units) {
    for (auto& u : units) {
        S().registered[kNative].insert(u.adUnitId);
        // Each unit overwrites the category and templates of the one before, so the last in the
        // list wins, while an empty list leaves the earlier settings alone. Category 0 becomes
        // "ALL" and 5 would become "5".
        S().nativeCategory = u.adCategory == 0 ? "ALL" : std::to_string(u.adCategory);
        S().nativeTemplates = u.supportedTemplates;
    }
}

// Lists ids kind by kind, sorted within each kind. An id registered under two kinds appears twice.
std::vector<std::string> MintegralSdk::RegisteredUnits() {
    std::vector<std::string> out;
    for (auto& set : S().registered)
        out.insert(out.end(), set.begin(), set.end());
    return out;
}

// Rewarded video ---------------------------------------------------------------------

bool MintegralSdk::IsVideoReadyToPlay(const std::string& unitId) {
    return S().ready[kRewarded].count(unitId) > 0;
}

void MintegralSdk::RequestRewardedVideo(const std::string& unitId) {
    Load(
        kRewarded, unitId, [unitId](State& s) { s.onRewardedVideoLoaded(unitId); },
        [](State& s, const std::string& e) { s.onRewardedVideoFailed(e); });
}

void MintegralSdk::ShowRewardedVideo(const std::string& unitId, const std::string& rewardId,
                                     const std::string&) {
    // erase both tests for the advert and uses it up: it returns 0 when none is held. The advert
    // is spent even if the network later fails to show it, so another show needs another load.
    if (!S().ready[kRewarded].erase(unitId)) {
        Network().After(
            0, Held([](State& s) { s.onRewardedVideoShowFailed("no video is ready to play"); }));
        return;
    }
    // The reward and the close arrive as separate callbacks, so they share this flag through a
    // pointer that survives copying. The network calls the reward callback before the close one,
    // and only for an advert watched to the end. An early close thus still reports the reward name
    // and amount 1, but with converted false.
    auto converted = std::make_shared<bool>(false);
    Network().Present(
        "rewarded video",
        {Held([](State& s) { s.onRewardedVideoShown(); }),
         Held([](State& s, const std::string& e) { s.onRewardedVideoShowFailed(e); }),
         [converted] { *converted = true; }, Held([converted, rewardId](State& s, bool) {
             s.onRewardedVideoClosed(MintegralRewardData{rewardId, 1, *converted});
         })});
}

// Interstitial video and interstitial -------------------------------------------------

void MintegralSdk::RequestInterstitialVideo(const std::string& unitId) {
    Load(
        kInterstitialVideo, unitId, [unitId](State& s) { s.onInterstitialVideoLoaded(unitId); },
        [](State& s, const std::string& e) { s.onInterstitialVideoFailed(e); });
}

void MintegralSdk::ShowInterstitialVideo(const std::string& unitId) {
    if (!S().ready[kInterstitialVideo].erase(unitId)) {
        Network().After(0, Held([](State& s) {
                            s.onInterstitialVideoShowFailed("no video is ready to play");
                        }));
        return;
    }
    // There is no reward here, so that callback is null, which Present checks for before calling.
    // Dismissal is raised whether or not the advert ran to its end.
    Network().Present(
        "interstitial video",
        {Held([unitId](State& s) { s.onInterstitialVideoShown(unitId); }),
         Held([](State& s, const std::string& e) { s.onInterstitialVideoShowFailed(e); }), nullptr,
         Held([unitId](State& s, bool) { s.onInterstitialVideoDismissed(unitId); })});
}

// Unlike the video kinds, the loaded event here carries no unit id, so listeners cannot tell from
// it which unit was filled.
void MintegralSdk::RequestInterstitial(const std::string& unitId) {
    Load(
        kInterstitial, unitId, [](State& s) { s.onInterstitialLoaded(); },
        [](State& s, const std::string& e) { s.onInterstitialFailed(e); });
}

void MintegralSdk::ShowInterstitial(const std::string& unitId) {
    if (!S().ready[kInterstitial].erase(unitId)) {
        Network().After(
            0, Held([](State& s) { s.onInterstitialShowFailed("no interstitial is ready"); }));
        return;
    }
    Network().Present("interstitial",
                      {Held([](State& s) { s.onInterstitialShown(); }),
                       Held([](State& s, const std::string& e) { s.onInterstitialShowFailed(e); }),
                       nullptr, Held([](State& s, bool) { s.onInterstitialDismissed(); })});
}

// Recorded at once with no event raised; an unregistered unit is ignored silently, and repeated
// shows are listed again.
void MintegralSdk::ShowAppWall(const std::string& unitId) {
    if (S().registered[kAppWall].count(unitId)) S().appWalls.push_back(unitId);
}
std::vector<std::string> MintegralSdk::AppWallsShown() {
    return S().appWalls;
}

// Native -----------------------------------------------------------------------------

std::string MintegralSdk::NativeCategoryName() {
    return S().nativeCategory;
}
std::vector<MintegralNativeTemplate> MintegralSdk::NativeTemplates() {
    return S().nativeTemplates;
}

void MintegralSdk::PreRequestNativeAd(const std::string& unitId, const std::string&,
                                      const std::string&,
                                      const std::vector<MintegralNativeTemplate>&) {
    // Caching ahead is the SDK's own business; a pre-request only needs a registered unit.
    (void)unitId;
}

void MintegralSdk::RequestNativeAd(const std::string& unitId) {
    // The serial advances only when a load succeeds, so failed requests leave no gaps in the
    // campaign numbers.
    Load(
        kNative, unitId, [](State& s) { s.onNativeLoaded(CampaignList(++s.campaigns)); },
        [](State& s, const std::string& e) { s.onNativeFailed(e); });
}

void MintegralSdk::RegisterNativeView(const std::string& unitId, int, int, int, int,
                                      const std::string& campaignIndex) {
    S().views.emplace_back(unitId, campaignIndex);
    // A registered view counts one impression shortly after it is drawn.
    Network().After(SimulatedAdNetwork::kShowDelay, Held([campaignIndex](State& s) {
                        s.onNativeLoggingImpression(campaignIndex);
                    }));
}

void MintegralSdk::UnRegisterNativeView(const std::string& unitId,
                                        const std::string& campaignIndex) {
    // Removes every entry equal to this pair, so a view registered twice is gone after one call; a
    // pair that is not listed changes nothing.
    std::erase(S().views, std::make_pair(unitId, campaignIndex));
}

std::vector<std::pair<std::string, std::string>> MintegralSdk::RegisteredViews() {
    return S().views;
}

MintegralSdk::Events& MintegralSdk::events() {
    return S();
}

// The caller must keep the returned pointer, since the live slot holds it only weakly. The
// detached state is cleared in place rather than replaced, so answers still bound to it find an
// object without the old handlers.
std::shared_ptr<MintegralSdk::State> MintegralSdk::Open() {
    auto state = std::make_shared<State>();
    LiveSlot() = state;
    *Detached() = State{};
    return state;
}

void MintegralSdk::Reset() {
    // Assigns over the current object instead of making a new one, so the owner's pointer stays
    // good. Answers already queued can still lock it and will arrive at the emptied state unless
    // the network is reset too.
    S() = State{};
}

}  // namespace platform
