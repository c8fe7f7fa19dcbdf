#pragma once
// Renders the game at 70 % of the screen size stored at the first launch, from the end of
// its first frame on: fewer pixels to fill on a slow phone, stretched over the whole
// screen. The game's own scenes do not carry it (a desktop window already renders at its
// own size, and 70 % blurs small text in the default window); the sample scene
// "Samples/Simplify" shows it at work once a first launch has stored the size.
#include "platform/core/Component.h"
#include "platform/routine/Routine.h"

namespace Korvo::Rondafel {

class SimplifyScreen : public platform::Component {
public:
    // True from the start until the resolution is set.
    bool isSimplification = false;

    void Start() override;

private:
    platform::Routine Simplify();
};

}  // namespace Korvo::Rondafel
