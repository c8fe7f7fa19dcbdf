#include "shell/LoadWindow.h"

#include "platform/assets/Fields.h"
#include "platform/core/ComponentRegistry.h"

namespace Korvo::Main {

PLATFORM_COMPONENT(LoadWindow);

void LoadWindow::SetActive(bool active) {
    gameObject()->SetActive(active);
}

void LoadWindow::SetImgae(const std::string& img, platform::Vec2 p) {
    image_ = img;
    if (!img_load) return;
    img_load->transform()->set_localPosition({p.x, p.y, 0});
}

void LoadWindow::Deserialize(const platform::Fields& f) {
    img_load = f.Object("img_load");
    for (auto* g : f.Objects("points"))
        points.emplace_back(g);
    f.Get("dur", dur);
}

}  // namespace Korvo::Main
