#pragma once
// A number drawn into a fixed row of digit places (images, left to right).
#include <limits>
#include <vector>

#include "framework/ui/NumFont.h"
#include "framework/ui/UINumBase.h"
#include "platform/ui/Image.h"

namespace LumBasic::UI {

class UINumber : public UINumBase {
public:
    enum class AlignType { rihgt = 0, left = 1 };

    long long Value() const override { return _value; }
    // Only a new value redraws.
    void set_Value(long long v) override;
    void SetNum(long long num);

    // Fields: "align", "font" (object path), "numbers" (object paths), "showZreo".
    void Deserialize(const platform::Fields& f) override;

    AlignType align = AlignType::rihgt;
    platform::Ref<NumFont> font;
    std::vector<platform::Ref<platform::Image>> numbers;
    bool showZreo = false;

private:
    long long _value = std::numeric_limits<long long>::min();  // the first value always draws
};

}  // namespace LumBasic::UI
