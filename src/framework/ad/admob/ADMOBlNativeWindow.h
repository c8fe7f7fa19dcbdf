#pragma once
// The window an AdMob native advert is drawn in (template "ADMOBlNativeWindow"): the
// advert's main image, icon and main text, and a click area. The template sets all four
// widgets.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class AdMobCustomNativeTemplateAd;
class Button;
class RawImage;
class Text;
class Texture2D;
}  // namespace platform

namespace LumBasic::AD {

class ADMOBlNativeWindow : public platform::Component {
public:
    ADMOBlNativeWindow();
    ~ADMOBlNativeWindow() override;

    void Deserialize(const platform::Fields& f) override;
    void Awake() override;
    void SetData(std::shared_ptr<platform::AdMobCustomNativeTemplateAd> ad);
    void OnClick();

    platform::Ref<platform::RawImage> img_main;
    platform::Ref<platform::RawImage> img_icon;
    platform::Ref<platform::Text> txt_des;
    platform::Ref<platform::Button> btn_click;

private:
    std::shared_ptr<platform::AdMobCustomNativeTemplateAd> m_ad;
    std::unique_ptr<platform::Texture2D> mainTexture_;
    std::unique_ptr<platform::Texture2D> iconTexture_;
};

}  // namespace LumBasic::AD
