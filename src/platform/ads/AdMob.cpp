/*
 * Turns load and show requests for four kinds of advert into calls on the simulated AdMob network,
 * and the network's answers into events. Outside the native loader, LoadAd holds loading_ from the
 * request until its answer. For the full-screen kinds a good answer sets loaded_, which Show then
 * spends. The callbacks hold a shared_ptr to their advert, so these objects have to be made by
 * their Create functions. Banners are also entered in a process-wide list that Shown filters for
 * the code that draws them.
 */
#include "platform/ads/AdMob.h"

#include "platform/ads/AdNetworks.h"

namespace platform {
namespace {

struct SdkState {
    bool initialized = false;
    std::string appId;
};
// A function-local static is built on first use, so it is ready even for a caller that runs during
// static initialisation.
SdkState& State() {
    static SdkState s;
    return s;
}

// A small two-colour picture, different for each delivered advert.
std::shared_ptr<AdMobImage> MakeImage(int w, int h, int serial) {
    auto img = std::make_shared<AdMobImage>();
    img->width = w;
    img->height = h;
    // Widening w first makes the whole product size_t arithmetic instead of int. A 64 by 36
    // picture takes 64 * 36 * 4 = 9216 bytes.
    img->rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &img->rgba[(static_cast<size_t>(y) * w + x) * 4];
            // Squares are 8 pixels wide, and serial shifts the parity, so consecutive serials swap
            // the two colours. At x = 0, y = 0, serial 1 gives an odd sum and the second colour,
            // serial 2 the first.
            bool check = ((x / 8) + (y / 8) + serial) % 2 == 0;
            // Red of the second colour grows with serial: 70 for 1, 250 for 7. At 8 the sum is 280
            // and the cast wraps it to 24, so the shades go on changing without a range check.
            p[0] = check ? 240 : static_cast<uint8_t>(40 + serial * 30);
            p[1] = check ? 200 : 90;
            p[2] = check ? 60 : 160;
            p[3] = 255;
        }
    return img;
}

}  // namespace

void AdMobSdk::Initialize(const std::string& appId) {
    State().initialized = true;
    State().appId = appId;
}
bool AdMobSdk::initialized() {
    return State().initialized;
}
const std::string& AdMobSdk::appId() {
    return State().appId;
}
SimulatedAdNetwork& AdMobSdk::Network() {
    return AdNetworks::AdMob();
}
// Assigns over the existing object, so a reference obtained from appId() stays valid and then
// reads an empty string.
void AdMobSdk::Reset() {
    State() = SdkState{};
}

// Rewarded ---------------------------------------------------------------------------

std::shared_ptr<AdMobRewardedAd> AdMobRewardedAd::Create(std::string adUnitId) {
    // The constructor is private and out of reach of make_shared, hence the plain new. Shared
    // ownership from the start is what lets shared_from_this work in LoadAd and Show.
    return std::shared_ptr<AdMobRewardedAd>(new AdMobRewardedAd(std::move(adUnitId)));
}

void AdMobRewardedAd::LoadAd(const AdMobAdRequest&) {
    // A second call while a request is pending is dropped, so one answer serves both callers. An
    // advert that is already loaded may be requested again, and a failure of that request leaves
    // loaded_ as it was.
    if (loading_) return;
    loading_ = true;
    auto self = shared_from_this();
    AdMobSdk::Network().RequestLoad(
        [self] {
            // The flags change before the event is raised, so a handler can see IsLoaded() as true
            // and call Show, or call LoadAd, without being turned away by loading_.
            self->loading_ = false;
            self->loaded_ = true;
            self->OnAdLoaded();
        },
        [self](const std::string& error) {
            self->loading_ = false;
            self->OnAdFailedToLoad(error);
        });
}

void AdMobRewardedAd::Show() {
    auto self = shared_from_this();
    auto& net = AdMobSdk::Network();
    if (!loaded_) {
        // The refusal goes through the network with no delay instead of being raised here, so it
        // reaches handlers by the same route as the other events.
        net.After(0, [self] { self->OnAdFailedToShow("The ad is not ready to be shown"); });
        return;
    }
    // Cleared before the network answers, so a second Show in the meantime takes the not-ready
    // path. A show that the network refuses has used up the advert as well, and LoadAd is needed
    // again.
    loaded_ = false;  // an advert is shown once
    net.Present("rewarded video", {[self] { self->OnAdOpening(); },
                                   [self](const std::string& e) { self->OnAdFailedToShow(e); },
                                   [self] { self->OnUserEarnedReward(AdMobReward{}); },
                                   [self](bool) { self->OnAdClosed(); }});
}

// Leaves loading_ and loaded_ alone. A pending answer still updates them, and the advert can be
// given new handlers and used further.
void AdMobRewardedAd::ClearHandlers() {
    OnAdLoaded.Clear();
    OnAdFailedToLoad.Clear();
    OnAdOpening.Clear();
    OnAdFailedToShow.Clear();
    OnUserEarnedReward.Clear();
    OnAdClosed.Clear();
}

// Interstitial -----------------------------------------------------------------------

std::shared_ptr<AdMobInterstitialAd> AdMobInterstitialAd::Create(std::string adUnitId) {
    return std::shared_ptr<AdMobInterstitialAd>(new AdMobInterstitialAd(std::move(adUnitId)));
}

void AdMobInterstitialAd::LoadAd(const AdMobAdRequest&) {
    if (loading_ || destroyed_) return;
    loading_ = true;
    auto self = shared_from_this();
    AdMobSdk::Network().RequestLoad(
        [self] {
            self->loading_ = false;
            // Destroy may have run while the request was pending. Returning here keeps loaded_
            // false and also silences handlers added after Destroy cleared the events.
            if (self->destroyed_) return;
            self->loaded_ = true;
            self->OnAdLoaded();
        },
        [self](const std::string& error) {
            self->loading_ = false;
            if (!self->destroyed_) self->OnAdFailedToLoad(error);
        });
}

void AdMobInterstitialAd::Show() {
    // The interstitial has no failed-to-show event: a show that cannot happen closes at
    // once without having opened.
    if (destroyed_) return;
    auto self = shared_from_this();
    // Shared by three endings: nothing loaded, refused by the network, and closed after being
    // shown. The bool is ignored, so they look alike to the OnAdClosed handler unless it noted
    // whether OnAdOpening came first.
    auto closed = [self](bool) {
        if (!self->destroyed_) self->OnAdClosed();
    };
    if (!loaded_) {
        AdMobSdk::Network().After(0, [closed] { closed(false); });
        return;
    }
    loaded_ = false;
    AdMobSdk::Network().Present("interstitial",
                                {[self] {
                                     if (!self->destroyed_) self->OnAdOpening();
                                 },
                                 [closed](const std::string&) { closed(false); }, nullptr, closed});
}

// Cannot be undone: destroyed_ is not cleared again, so later LoadAd and Show calls return at
// once. The flag also stops callbacks that are already queued, which still hold the object.
void AdMobInterstitialAd::Destroy() {
    destroyed_ = true;
    loaded_ = false;
    OnAdLoaded.Clear();
    OnAdFailedToLoad.Clear();
    OnAdOpening.Clear();
    OnAdClosed.Clear();
}

// Banner -----------------------------------------------------------------------------

static std::vector<std::weak_ptr<AdMobBannerView>>& BannerViews() {
    static std::vector<std::weak_ptr<AdMobBannerView>> views;
    return views;
}

std::shared_ptr<AdMobBannerView> AdMobBannerView::Create(std::string adUnitId, AdMobAdSize,
                                                         AdMobAdPosition position) {
    auto view =
        std::shared_ptr<AdMobBannerView>(new AdMobBannerView(std::move(adUnitId), position));
    // Dead entries are swept on each creation, which keeps the list from growing with views that
    // were dropped long ago.
    std::erase_if(BannerViews(), [](auto& w) { return w.expired(); });
    BannerViews().push_back(view);
    return view;
}

// A view qualifies once it is visible, not destroyed and has had at least one delivery. The
// returned shared_ptrs keep the views alive while the caller works through them.
std::vector<std::shared_ptr<AdMobBannerView>> AdMobBannerView::Shown() {
    std::vector<std::shared_ptr<AdMobBannerView>> out;
    for (auto& w : BannerViews())
        if (auto v = w.lock(); v && v->visible() && v->loads() > 0) out.push_back(v);
    return out;
}

void AdMobBannerView::LoadAd(const AdMobAdRequest&) {
    if (loading_ || destroyed_) return;
    loading_ = true;
    auto self = shared_from_this();
    AdMobSdk::Network().RequestLoad(
        [self] {
            self->loading_ = false;
            if (self->destroyed_) return;
            // Counts deliveries and is not lowered by a failed reload, so a banner that was filled
            // once stays eligible for Shown.
            ++self->loads_;
            self->OnAdLoaded();
        },
        [self](const std::string& error) {
            self->loading_ = false;
            if (!self->destroyed_) self->OnAdFailedToLoad(error);
        });
}

void AdMobBannerView::Click() {
    if (!visible() || loads_ == 0) return;
    auto self = shared_from_this();
    AdMobSdk::Network().After(0, [self] {
        // Checked again on delivery, because the view may have been destroyed after the tap was
        // queued.
        if (self->destroyed_) return;
        self->OnAdOpening();
        self->OnAdLeavingApplication();
    });
}

void AdMobBannerView::Destroy() {
    destroyed_ = true;
    visible_ = false;
    OnAdLoaded.Clear();
    OnAdFailedToLoad.Clear();
    OnAdOpening.Clear();
    OnAdClosed.Clear();
    OnAdLeavingApplication.Clear();
}

// Native -----------------------------------------------------------------------------

AdMobCustomNativeTemplateAd::AdMobCustomNativeTemplateAd(std::string templateId, int serial)
    : templateId_(std::move(templateId)), serial_(serial) {}

// Builds a fresh picture on each call, from serial_ alone, so repeated calls give equal pixels.
// Image2 uses serial_ + 1: for advert 1 the red values of the second colour are 70 and 100, and
// the squares are swapped.
std::shared_ptr<const AdMobImage> AdMobCustomNativeTemplateAd::GetImage(
    const std::string& assetName) const {
    if (assetName == "Image1") return MakeImage(64, 36, serial_);
    if (assetName == "Image2") return MakeImage(16, 16, serial_ + 1);
    return nullptr;
}

std::string AdMobCustomNativeTemplateAd::GetText(const std::string& assetName) const {
    if (assetName == "MainText")
        return "Test advert " + std::to_string(serial_) + "-Tap to find out more";
    if (assetName == "Headline") return "AdMob test advert";
    return "";
}

void AdMobCustomNativeTemplateAd::PerformClick(const std::string& assetName) {
    clicks_.push_back(assetName);
}

std::shared_ptr<AdMobCustomNativeAdLoader> AdMobCustomNativeAdLoader::Create(
    std::string adUnitId, std::vector<std::string> templateIds) {
    return std::shared_ptr<AdMobCustomNativeAdLoader>(
        new AdMobCustomNativeAdLoader(std::move(adUnitId), std::move(templateIds)));
}

// Has no loading_ guard: two calls in a row are two requests, and each one that succeeds delivers
// its own advert.
void AdMobCustomNativeAdLoader::LoadAd(const AdMobAdRequest&) {
    auto self = shared_from_this();
    AdMobSdk::Network().RequestLoad(
        [self] {
            // The first template id is used whatever else the list holds, and an empty list gives
            // an advert with an empty id.
            std::string templ = self->templateIds_.empty() ? "" : self->templateIds_.front();
            self->OnCustomNativeTemplateAdLoaded(
                std::make_shared<AdMobCustomNativeTemplateAd>(templ, ++self->serial_));
        },
        [self](const std::string& error) { self->OnAdFailedToLoad(error); });
}

}  // namespace platform
