/*
 * Draws a number as a row of child images that grows with its length. Places are kept from one
 * value to the next: missing ones are made and surplus ones disabled, so a later, longer number
 * can use them again.
 */
#include "framework/ui/UINumberX.h"

#include <algorithm>
#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace LumBasic::UI {

PLATFORM_COMPONENT(UINumberX);

void UINumberX::Init() {
    if (inited) return;
    inited = true;
    numbers.clear();
    // A child without an image leaves an empty entry, which keeps the indices in step with the
    // children until SetNum fills it with a new place.
    for (auto& child : gameObject()->children())
        numbers.push_back(child->GetComponent<platform::Image>());
}

void UINumberX::set_Value(long long v) {
    if (v == _value) return;
    _value = v;
    SetNum(v);
}

platform::Image* UINumberX::MakePlace(int index) {
    auto* go = platform::GameObject::Create(std::to_string(index), transform(), true);
    go->set_layer(gameObject()->layer());
    go->transform()->set_localScale({1, 1, 1});
    return go->AddComponent<platform::Image>();
}

void UINumberX::SetNum(long long num) {
    Init();
    std::vector<int> digits = splitNum(std::max(0LL, num));
    const float n = static_cast<float>(digits.size());
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i >= numbers.size()) numbers.emplace_back();
        if (!numbers[i]) numbers[i] = MakePlace(static_cast<int>(i));
        platform::Image* place = numbers[i].get();
        place->set_enabled(true);
        place->set_sprite(font ? font->NumSprite(digits[i]) : nullptr);
        place->SetNativeSize();
        float fi = static_cast<float>(i);
        // Three digits with a space of 20 stand at -40, -20, 0 when aligned right, at -20, 0, 20
        // when centred and at 0, 20, 40 when aligned left.
        float x = align == AlignType::rihgt    ? space * (fi + 1 - n)
                  : align == AlignType::center ? space * (fi - (n * 0.5f - 0.5f))
                                               : space * fi;
        // y and z of 1, as the number displays have always placed their digits.
        place->transform()->set_localPosition({x, 1, 1});
    }
    // Going from 1000 to 999 disables the fourth place.
    for (size_t i = digits.size(); i < numbers.size(); ++i)
        if (numbers[i]) numbers[i]->set_enabled(false);
}

void UINumberX::Deserialize(const platform::Fields& f) {
    f.Get("align", align);
    font = f.Component<NumFont>("font");
    f.Get("space", space);
}

}  // namespace LumBasic::UI
