/*
 * Draws a number into a fixed row of images, one digit each, and hides or zero-fills the places
 * left over. set_Value skips a value equal to the stored one, while SetNum redraws on each call
 * and leaves the stored value as it is.
 */
#include "framework/ui/UINumber.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace LumBasic::UI {

PLATFORM_COMPONENT(UINumber);

namespace {
void Show(platform::Image* place, const NumFont* font, int digit) {
    if (!place) return;
    place->gameObject()->SetActive(true);
    place->set_sprite(font ? font->NumSprite(digit) : nullptr);
}
void Hide(platform::Image* place) {
    if (place) place->gameObject()->SetActive(false);
}
}  // namespace

void UINumber::set_Value(long long v) {
    if (v == _value) return;
    _value = v;
    SetNum(v);
}

void UINumber::SetNum(long long num) {
    // Negative numbers are drawn as 0, which keeps splitNum within its range.
    std::vector<int> digits = splitNum(std::max(0LL, num));
    size_t places = numbers.size();
    size_t k = std::min(digits.size(), places);
    for (size_t p = 0; p < places; ++p) {
        platform::Image* place = numbers[p].get();
        if (align == AlignType::rihgt) {
            // Right-aligned 42 in five places gives k = 2 and lead = 3: places 0 to 2 are padding,
            // places 3 and 4 show 4 and 2.
            size_t lead = places - k;
            if (p >= lead)
                Show(place, font.get(), digits[p - lead]);
            else if (showZreo)
                Show(place, font.get(), 0);
            else
                Hide(place);
        } else if (p < k) {
            Show(place, font.get(), digits[p]);
        } else {
            Hide(place);
        }
    }
}

void UINumber::Deserialize(const platform::Fields& f) {
    f.Get("align", align);
    font = f.Component<NumFont>("font");
    numbers.clear();
    for (platform::Image* img : f.Components<platform::Image>("numbers"))
        numbers.push_back(img);
    f.Get("showZreo", showZreo);
}

}  // namespace LumBasic::UI
