/*
 * Fills a native advert window from a campaign: the texts at once, the icon and cover when their
 * downloads finish. SetData starts one coroutine per picture, which fetches, waits for the request
 * and passes it to Show to be decoded and put on the widget. Deserialize has to bind the widgets
 * first, though an unbound one is skipped. The window owns both sprites, and the images get only
 * raw pointers to them.
 */
#include "framework/ad/mintegral/MintegralNativeWindow.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/web/WebRequest.h"

namespace LumBasic::AD {

PLATFORM_COMPONENT(MintegralNativeWindow);

MintegralNativeWindow::MintegralNativeWindow() = default;
// Defined here, where Sprite is a complete type, as the unique_ptr that holds a sprite needs the
// full type to delete it.
MintegralNativeWindow::~MintegralNativeWindow() = default;

void MintegralNativeWindow::Deserialize(const platform::Fields& f) {
    img_cover = f.Component<platform::Image>("img_cover");
    img_icon = f.Component<platform::Image>("img_icon");
    txt_name = f.Component<platform::Text>("txt_name");
    txt_des = f.Component<platform::Text>("txt_des");
    txt_btn = f.Component<platform::Text>("txt_btn");
}

void MintegralNativeWindow::SetData(const MintegralCampaign& campaign) {
    StartRoutine(LoadIconImage(campaign.iconUrl));
    StartRoutine(LoadCoverImage(campaign.imageUrl));
    if (auto* t = txt_name.get()) t->set_text(campaign.appName);
    if (auto* t = txt_des.get()) t->set_text(campaign.appDesc);
    if (auto* t = txt_btn.get()) t->set_text(campaign.adCall);
}

namespace {

// Ownership is shared so that the coroutine and its wait condition can both hold the request while
// it runs.
std::shared_ptr<platform::WebRequest> Fetch(const std::string& url) {
    auto request = platform::WebRequest::Get(url);
    request->set_timeout(10);
    request->SendWebRequest();
    return request;
}

}  // namespace

// The url is taken by value, so the coroutine has its own copy and does not rely on the campaign
// staying alive.
platform::Routine MintegralNativeWindow::LoadIconImage(std::string url) {
    if (url.empty()) co_return;
    auto request = Fetch(url);
    // A named wait: GCC 12 may destroy a temporary of a co_await expression twice.
    auto fetched = platform::Wait::Until([request] { return request->isDone(); });
    co_await fetched;
    Show(*request, img_icon.get(), iconSprite_);
}

platform::Routine MintegralNativeWindow::LoadCoverImage(std::string url) {
    // An empty url ends the routine before any request is made, and the cover keeps its present
    // sprite.
    if (url.empty()) co_return;
    auto request = Fetch(url);
    // A named wait: GCC 12 may destroy a temporary of a co_await expression twice.
    auto fetched = platform::Wait::Until([request] { return request->isDone(); });
    co_await fetched;
    // Icon and cover have separate sprite owners, so the two downloads can finish in either order
    // without one freeing the other's picture.
    Show(*request, img_cover.get(), coverSprite_);
}

// A failed fetch, or bytes that are no picture, leave the widget as it was.
void MintegralNativeWindow::Show(const platform::WebRequest& request, platform::Image* target,
                                 std::unique_ptr<platform::Sprite>& keep) {
    // Both early returns come before keep is assigned, so the sprite already on the widget stays
    // alive.
    if (request.result() != platform::WebRequest::Result::Success) return;
    auto texture = std::make_shared<platform::Texture2D>(4, 4);
    if (!texture->LoadImage(request.bytes())) return;
    keep = platform::Sprite::Create(std::move(texture));
    if (target) target->set_sprite(keep.get());
}

}  // namespace LumBasic::AD
