#pragma once
// The intro: plays for the video's length, then loads the scene "Main". The engine has no
// video player, so the intro's length is authored on the component (`videoLength`) and
// nothing is shown meanwhile; a scene with a picture or animation of its own fills it.
#include "platform/core/Component.h"

namespace Korvo::Rondafel {

class PlayVideo : public platform::Component {
public:
    float videoLength = 0;  // seconds

    void Start() override;
    void Deserialize(const platform::Fields& fields) override;
    void OnClose();
};

}  // namespace Korvo::Rondafel
