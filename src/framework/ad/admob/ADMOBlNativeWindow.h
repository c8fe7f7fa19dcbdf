#pragma once
// The window an AdMob native advert is drawn in (template "ADMOBlNativeWindow"): the
// advert's main image, icon and main text, and a click area.
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace platform {
class AdMobCustomNativeTemplateAd;
struct AdMobImage;
}  // namespace platform

namespace LumBasic::AD {

class ADMOBlNativeWindow : public platform::Component {
public:
    void SetData(std::shared_ptr<platform::AdMobCustomNativeTemplateAd> ad);
    void OnClick();

    // What the window shows. The widgets that draw them come with the UI toolkit; until
    // then the window holds the assets it would hand them.
    std::shared_ptr<const platform::AdMobImage> img_main;
    std::shared_ptr<const platform::AdMobImage> img_icon;
    std::string txt_des;

private:
    std::shared_ptr<platform::AdMobCustomNativeTemplateAd> m_ad;
};

}  // namespace LumBasic::AD
