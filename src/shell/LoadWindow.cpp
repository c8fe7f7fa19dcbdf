/*
 * Puts a module's loading picture on the window's image object, loading it through an asset group
 * that the window creates on first need and keeps for itself.
 */
#include "shell/LoadWindow.h"

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

namespace Korvo::Main {

PLATFORM_COMPONENT(LoadWindow);

void LoadWindow::SetActive(bool active) {
    gameObject()->SetActive(active);
}

void LoadWindow::SetImgae(const std::string& img, platform::Vec2 p) {
    // Stored before the early returns, so image() gives the requested path even when nothing could
    // be shown.
    image_ = img;
    if (!img_load) return;
    img_load->transform()->set_localPosition({p.x, p.y, 0});
    auto* image = img_load->GetComponent<platform::Image>();
    if (!image) return;
    if (!assets_) assets_ = std::make_unique<platform::AssetGroup>("LoadWindow");
    assets_->Clear();
    platform::Sprite* sprite = img.empty() ? nullptr : assets_->Load<platform::Sprite>(img);
    if (!sprite && !img.empty()) XDebug::LogError("NO loading picture:" + img, LogHelper::SYS);
    // After a failed load this sets null, so the previous module's picture does not stay on the
    // image.
    image->set_sprite(sprite);
    image->SetNativeSize();
}

void LoadWindow::Deserialize(const platform::Fields& f) {
    img_load = f.Object("img_load");
    for (auto* g : f.Objects("points"))
        points.emplace_back(g);
    f.Get("dur", dur);
}

}  // namespace Korvo::Main
