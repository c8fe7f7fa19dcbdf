#pragma once
// A bar shown by an image's fill amount, with an optional text beside it.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace LumBasic::UI {

class ProgressBar : public platform::Component {
public:
    float Progress() const { return _progress; }
    // Only a new value touches the image.
    void set_Progress(float v);
    void SetText(const std::string& v);

    void OnDestroy() override;
    // Fields: "value" (object path of the image), "num" (of the text).
    void Deserialize(const platform::Fields& f) override;

    platform::Ref<platform::Image> _value;
    platform::Ref<platform::Text> _num;

private:
    float _progress = -1;  // the first assignment always applies
};

}  // namespace LumBasic::UI
