#pragma once
// A number of any length: one child image per digit, made as needed, spaced `space` apart
// and aligned right (last digit at 0), centred, or left (first digit at 0).
#include <limits>
#include <vector>

#include "framework/ui/NumFont.h"
#include "framework/ui/UINumBase.h"
#include "platform/ui/Image.h"

namespace LumBasic::UI {

class UINumberX : public UINumBase {
public:
    enum class AlignType { rihgt = 0, center = 1, left = 2 };

    long long Value() const override { return _value; }
    // Only a new value redraws.
    void set_Value(long long v) override;
    void SetNum(long long num);

    // Fields: "align", "font" (object path), "space".
    void Deserialize(const platform::Fields& f) override;

    AlignType align = AlignType::rihgt;
    platform::Ref<NumFont> font;
    float space = 0;
    std::vector<platform::Ref<platform::Image>> numbers;  // the children's, on first use

private:
    void Init();
    platform::Image* MakePlace(int index);

    bool inited = false;
    long long _value = std::numeric_limits<long long>::min();
};

}  // namespace LumBasic::UI
