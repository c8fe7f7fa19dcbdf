/*
 * Feeds fixed demo values to whichever widgets the scene template names. Awake draws ten digit
 * sprites and registers them in the number font; Start then sets the numbers, the bar and the
 * list. References read by Deserialize may be empty, and the part of the demo that needs one is
 * then skipped.
 */
#include "framework/ui/samples/WidgetSample.h"

#include <fmt/format.h>
#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace LumBasic::UI {

PLATFORM_COMPONENT(WidgetSample);

// Paints the lit segments as filled rectangles on a 24 by 40 texture. The digit indexes the table
// unchecked, so it must lie in 0 to 9.
std::unique_ptr<platform::Sprite> WidgetSample::DigitSprite(int digit, platform::Color color) {
    constexpr int W = 24, H = 40, T = 4;
    // Segments a (top), b, c (right, top to bottom), d (bottom), e, f (left, bottom to
    // top), g (middle), one bit each.
    static const int kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    struct Bar {
        int x0, y0, x1, y1;
    };
    // Listed in bit order a to g, with y growing upward and x1, y1 exclusive: the middle bar
    // covers rows 18 to 21.
    const Bar bars[7] = {{T, H - T, W - T, H},
                         {W - T, H / 2, W, H - T},
                         {W - T, T, W, H / 2},
                         {T, 0, W - T, T},
                         {0, T, T, H / 2},
                         {0, H / 2, T, H - T},
                         {T, H / 2 - T / 2, W - T, H / 2 + T / 2}};
    auto tex = std::make_shared<platform::Texture2D>(W, H);
    for (int s = 0; s < 7; ++s) {
        // Digit 2 is 0x5B, bits 0, 1, 3, 4 and 6, so c and f stay unpainted.
        if (!(kSegments[digit] & (1 << s))) continue;
        for (int y = bars[s].y0; y < bars[s].y1; ++y)
            for (int x = bars[s].x0; x < bars[s].x1; ++x)
                tex->SetPixel(x, y, color);
    }
    tex->Apply();
    return platform::Sprite::Create(tex);
}

void WidgetSample::Awake() {
    if (!font) return;
    for (int d = 0; d <= 9; ++d) {
        digits_.push_back(DigitSprite(d, {1.0f, 0.85f, 0.2f, 1}));
        // The font receives a bare pointer; digits_ owns the sprite, and growth of the vector
        // moves only the owners, not the sprites.
        font->SetSprite(std::to_string(d), digits_.back().get());
    }
}

void WidgetSample::Start() {
    if (number) number->set_Value(42);
    if (numberX) numberX->set_Value(12345);
    if (gun) {
        gun->SetData(0, 999, 1.5f);
        gun->GunDong();
    }
    if (bar) {
        // A template cannot name an image's fill type: "type" is the component's own key.
        if (platform::Image* fill = bar->_value.get()) fill->type = platform::Image::Type::Filled;
        bar->set_Progress(0.65f);
        bar->SetText("65%");
    }
    if (CircularList* l = list.get()) {
        l->InitData(3, 5, [l](int cell, int data, platform::Vec3 pos) {
            // A cell index past the items, or an empty slot, is ignored.
            if (cell >= static_cast<int>(l->_items.size()) || !l->_items[cell]) return;
            platform::RectTransform* item = l->_items[cell].get();
            item->set_anchoredPosition({pos.x, pos.y});
            if (auto* text = item->gameObject()->GetComponentInChildren<platform::Text>())
                text->set_text(fmt::format("#{}", data));
        });
        l->RefreshData(3, 40);
    }
}

void WidgetSample::Deserialize(const platform::Fields& f) {
    font = f.Component<NumFont>("font");
    number = f.Component<UINumber>("number");
    numberX = f.Component<UINumberX>("numberX");
    gun = f.Component<UINumGun>("gun");
    bar = f.Component<ProgressBar>("bar");
    list = f.Component<CircularList>("list");
}

}  // namespace LumBasic::UI
