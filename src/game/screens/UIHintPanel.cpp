/*
 * Binds the help page's close button from its fields and, at start, wires its click to the
 * window's own Close.
 */
#include "game/screens/UIHintPanel.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/ui/Button.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(UIHintPanel);

void UIHintPanel::Deserialize(const platform::Fields& f) {
    closeBtn = f.Component<platform::Button>("closeBtn");
}

void UIHintPanel::Start() {
    if (closeBtn) closeBtn->onClick.AddListener([this] { Close(); });
}

}  // namespace Korvo::Rondafel
