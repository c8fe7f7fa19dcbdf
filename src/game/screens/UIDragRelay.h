#pragma once
// Hands the drag events of its object to a callback (the hall's turntable surface).
#include <functional>

#include "platform/core/Component.h"
#include "platform/ui/EventHandlers.h"

namespace Korvo::Rondafel {

class UIDragRelay : public platform::Component, public platform::IDragHandler {
public:
    std::function<void(platform::PointerEventData&)> onDrag;
    void OnDrag(platform::PointerEventData& e) override {
        if (onDrag) onDrag(e);
    }
};

}  // namespace Korvo::Rondafel
