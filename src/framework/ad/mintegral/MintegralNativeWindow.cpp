#include "framework/ad/mintegral/MintegralNativeWindow.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/web/WebRequest.h"

namespace LumBasic::AD {

PLATFORM_COMPONENT(MintegralNativeWindow);

void MintegralNativeWindow::SetData(const MintegralCampaign& campaign) {
    StartRoutine(LoadIconImage(campaign.iconUrl));
    StartRoutine(LoadCoverImage(campaign.imageUrl));
    txt_name = campaign.appName;
    txt_des = campaign.appDesc;
    txt_btn = campaign.adCall;
}

platform::Routine MintegralNativeWindow::LoadIconImage(std::string url) {
    co_await Fetch(std::move(url), img_icon);
}
platform::Routine MintegralNativeWindow::LoadCoverImage(std::string url) {
    co_await Fetch(std::move(url), img_cover);
}

// A failed fetch leaves the picture as it was.
platform::Routine MintegralNativeWindow::Fetch(std::string url, std::vector<uint8_t>& into) {
    if (url.empty()) co_return;
    auto request = platform::WebRequest::Get(url);
    request->set_timeout(10);
    request->SendWebRequest();
    co_await platform::Wait::Until([request] { return request->isDone(); });
    if (request->result() == platform::WebRequest::Result::Success) into = request->bytes();
}

}  // namespace LumBasic::AD
