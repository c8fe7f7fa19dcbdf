#pragma once
// The window a Mintegral native advert is drawn in (template "MintegralNativeWindow"): the
// campaign's cover and icon pictures, its name, description and call to action.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/ad/mintegral/MintegralCampaign.h"
#include "platform/core/Component.h"
#include "platform/routine/Routine.h"

namespace LumBasic::AD {

class MintegralNativeWindow : public platform::Component {
public:
    void SetData(const MintegralCampaign& campaign);

    // What the window shows. The widgets that draw them come with the UI toolkit; until
    // then the window holds the texts and the fetched picture bytes it would hand them.
    std::string txt_name;
    std::string txt_des;
    std::string txt_btn;
    std::vector<uint8_t> img_icon;
    std::vector<uint8_t> img_cover;

private:
    platform::Routine LoadIconImage(std::string url);
    platform::Routine LoadCoverImage(std::string url);
    platform::Routine Fetch(std::string url, std::vector<uint8_t>& into);
};

}  // namespace LumBasic::AD
