#pragma once
// The one loading window: shows a module's loading picture while the module switches.
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/AssetGroup.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace Korvo::Main {

class LoadWindow : public platform::Component {
public:
    // The object that shows the loading picture.
    platform::Ref<platform::GameObject> img_load;
    // Authored but read by nothing.
    std::vector<platform::Ref<platform::GameObject>> points;
    float dur = 0.3f;

    void SetActive(bool active);
    // Shows the sprite at asset path `img` on img_load's Image, placed at (x, y, 0) in the
    // sprite's native size.
    void SetImgae(const std::string& img, platform::Vec2 localPosition);
    const std::string& image() const { return image_; }

    void Deserialize(const platform::Fields& fields) override;

private:
    std::string image_;
    // The loading picture outlives module switches, so it has a group of its own.
    std::unique_ptr<platform::AssetGroup> assets_;
};

}  // namespace Korvo::Main
