/*
 * Holds one sprite per digit, filled from the component's fields and replaceable at run time
 * through SetSprite.
 */
#include "framework/ui/NumFont.h"

#include "platform/assets/AssetGroup.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"

namespace LumBasic::UI {

PLATFORM_COMPONENT(NumFont);

platform::Sprite* NumFont::NumSprite(long long num) const {
    return num >= 0 && num <= 9 ? nums_[static_cast<size_t>(num)].get() : nullptr;
}

void NumFont::SetSprite(const std::string& num, platform::Sprite* sprite) {
    // Only a single digit character passes, which keeps the index within 0-9: "7" gives 7, while
    // "12" and "" change nothing.
    if (num.size() == 1 && num[0] >= '0' && num[0] <= '9')
        nums_[static_cast<size_t>(num[0] - '0')] = sprite;
}

void NumFont::OnDestroy() {
    for (auto& s : nums_)
        s.reset();
}

void NumFont::Deserialize(const platform::Fields& f) {
    platform::AssetGroup& group = f.group() ? *f.group() : platform::Resources::Group();
    for (int d = 0; d <= 9; ++d) {
        std::string key = "num_" + std::to_string(d);
        std::string path = f.AssetPath(key.c_str());
        // A digit without a path keeps the sprite it had, which is null on a new component.
        if (!path.empty()) nums_[static_cast<size_t>(d)] = group.Load<platform::Sprite>(path);
    }
}

}  // namespace LumBasic::UI
