#pragma once
// The ten digit sprites of a number font, shared by the number displays.
#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"

namespace LumBasic::UI {

class NumFont : public platform::Component {
public:
    // The sprite of a digit 0-9; null for any other value.
    platform::Sprite* NumSprite(long long num) const;
    // Replaces the sprite of the digit named "0" ... "9"; other names are ignored.
    void SetSprite(const std::string& num, platform::Sprite* sprite);

    void OnDestroy() override;
    // Fields "num_0" ... "num_9": sprite paths.
    void Deserialize(const platform::Fields& f) override;

private:
    std::array<platform::Ref<platform::Sprite>, 10> nums_;  // num_0 ... num_9
};

}  // namespace LumBasic::UI
