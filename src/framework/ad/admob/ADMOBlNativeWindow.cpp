/*
 * Draws one native advert and passes clicks on to the SDK. Deserialize fetches the widgets, Awake
 * connects the button, and SetData fills the widgets for each advert. The window owns the textures
 * and the images only point at them.
 */
#include "framework/ad/admob/ADMOBlNativeWindow.h"

#include <algorithm>

#include "platform/ads/AdMob.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace LumBasic::AD {
namespace {

// The advert's picture in a texture of the window's own; null when the advert has none.
std::unique_ptr<platform::Texture2D> ToTexture(
    const std::shared_ptr<const platform::AdMobImage>& img) {
    // A negative size would also become a huge count in the size_t product below.
    if (!img || img->width <= 0 || img->height <= 0) return nullptr;
    auto tex = std::make_unique<platform::Texture2D>(img->width, img->height);
    std::vector<platform::Color32> pixels(static_cast<size_t>(img->width) * img->height);
    // Four bytes a pixel: pixel 2 comes from bytes 8 to 11.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = {img->rgba[i * 4], img->rgba[i * 4 + 1], img->rgba[i * 4 + 2],
                     img->rgba[i * 4 + 3]};
    tex->SetPixels32(std::move(pixels));
    tex->Apply();
    return tex;
}

}  // namespace

PLATFORM_COMPONENT(ADMOBlNativeWindow);

// Defined here because unique_ptr needs the full Texture2D type, which the header only declares.
ADMOBlNativeWindow::ADMOBlNativeWindow() = default;
ADMOBlNativeWindow::~ADMOBlNativeWindow() = default;

void ADMOBlNativeWindow::Deserialize(const platform::Fields& f) {
    img_main = f.Component<platform::RawImage>("img_main");
    img_icon = f.Component<platform::RawImage>("img_icon");
    txt_des = f.Component<platform::Text>("txt_des");
    btn_click = f.Component<platform::Button>("btn_click");
}

void ADMOBlNativeWindow::Awake() {
    if (auto* b = btn_click.get()) b->onClick.AddListener([this] { OnClick(); });
}

void ADMOBlNativeWindow::SetData(std::shared_ptr<platform::AdMobCustomNativeTemplateAd> ad) {
    m_ad = std::move(ad);
    if (!m_ad) return;
    // AdMob leaves impressions of custom native adverts to the app to record.
    m_ad->RecordImpression();
    // Assigning frees the previous textures, so the images must get the new pointers before the
    // next draw.
    mainTexture_ = ToTexture(m_ad->GetImage("Image1"));
    iconTexture_ = ToTexture(m_ad->GetImage("Image2"));
    if (auto* w = img_main.get()) w->texture = mainTexture_.get();
    if (auto* w = img_icon.get()) w->texture = iconTexture_.get();
    std::string text = m_ad->GetText("MainText");
    // Hyphens stand for line breaks: "Play-now" becomes two lines.
    std::replace(text.begin(), text.end(), '-', '\n');
    if (auto* t = txt_des.get()) t->set_text(text);
}

void ADMOBlNativeWindow::OnClick() {
    if (m_ad) m_ad->PerformClick("Image1");
}

}  // namespace LumBasic::AD
