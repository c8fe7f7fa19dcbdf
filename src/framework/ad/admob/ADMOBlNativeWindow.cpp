#include "framework/ad/admob/ADMOBlNativeWindow.h"

#include <algorithm>

#include "platform/ads/AdMob.h"
#include "platform/core/ComponentRegistry.h"

namespace LumBasic::AD {

PLATFORM_COMPONENT(ADMOBlNativeWindow);

void ADMOBlNativeWindow::SetData(std::shared_ptr<platform::AdMobCustomNativeTemplateAd> ad) {
    m_ad = std::move(ad);
    if (!m_ad) return;
    m_ad->RecordImpression();
    img_main = m_ad->GetImage("Image1");
    img_icon = m_ad->GetImage("Image2");
    txt_des = m_ad->GetText("MainText");
    std::replace(txt_des.begin(), txt_des.end(), '-', '\n');
}

void ADMOBlNativeWindow::OnClick() {
    if (m_ad) m_ad->PerformClick("Image1");
}

}  // namespace LumBasic::AD
