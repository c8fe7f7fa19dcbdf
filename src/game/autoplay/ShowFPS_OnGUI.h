#pragma once
// Optional diagnostic (--show-fps): the frame rate averaged over fpsMeasuringDelta seconds
// and the screen size, in red at the top of the screen.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Text;
}

namespace Korvo::Rondafel {

class ShowFPS_OnGUI : public platform::Component {
public:
    float fpsMeasuringDelta = 2;
    float timePassed = 0;
    int m_FrameCount = 0;
    float m_FPS = 0;

    void Start() override;
    void Update() override;
    void Deserialize(const platform::Fields& f) override;

private:
    // The engine draws UI retained, not in an immediate pass: the two labels are texts on
    // an overlay canvas of their own, refreshed every frame.
    platform::Ref<platform::Text> fpsLabel_, screenLabel_;
};

}  // namespace Korvo::Rondafel
