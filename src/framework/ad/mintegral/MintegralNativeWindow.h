#pragma once
// The window a Mintegral native advert is drawn in (template "MintegralNativeWindow"): the
// campaign's cover and icon pictures, its name, description and call to action. The
// template sets all five widgets.
#include <memory>
#include <string>

#include "framework/ad/mintegral/MintegralCampaign.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"

namespace platform {
class Image;
class Sprite;
class Text;
class WebRequest;
}  // namespace platform

namespace LumBasic::AD {

class MintegralNativeWindow : public platform::Component {
public:
    MintegralNativeWindow();
    ~MintegralNativeWindow() override;

    void Deserialize(const platform::Fields& f) override;
    void SetData(const MintegralCampaign& campaign);

    platform::Ref<platform::Image> img_cover;
    platform::Ref<platform::Image> img_icon;
    platform::Ref<platform::Text> txt_name;
    platform::Ref<platform::Text> txt_des;
    platform::Ref<platform::Text> txt_btn;

private:
    platform::Routine LoadIconImage(std::string url);
    platform::Routine LoadCoverImage(std::string url);
    static void Show(const platform::WebRequest& request, platform::Image* target,
                     std::unique_ptr<platform::Sprite>& keep);

    std::unique_ptr<platform::Sprite> iconSprite_;
    std::unique_ptr<platform::Sprite> coverSprite_;
};

}  // namespace LumBasic::AD
