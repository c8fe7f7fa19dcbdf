/*
 * Passes a progress value to an image's fill amount and a string to a text, both linked by
 * Deserialize.
 */
#include "framework/ui/ProgressBar.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"

namespace LumBasic::UI {

PLATFORM_COMPONENT(ProgressBar);

void ProgressBar::set_Progress(float v) {
    if (v == _progress) return;
    _progress = v;
    if (_value) _value->set_fillAmount(v);
}

void ProgressBar::SetText(const std::string& v) {
    // The text is optional; without one the call does nothing.
    if (_num) _num->set_text(v);
}

void ProgressBar::OnDestroy() {
    if (_value) _value->set_sprite(nullptr);
}

void ProgressBar::Deserialize(const platform::Fields& f) {
    _value = f.Component<platform::Image>("value");
    if (f.Has("num")) _num = f.Component<platform::Text>("num");
}

}  // namespace LumBasic::UI
