#pragma once
// A gold counter in a window: shows the player's gold and follows every change of it.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class TextMesh;
}

namespace Korvo::Rondafel {

class GoldManage : public platform::Component {
public:
    // The counter's text; may be absent. Windows' UI text joins here beside 3D text once
    // the UI toolkit exists.
    platform::Ref<platform::TextMesh> goldText;
    platform::Ref<platform::GameObject> goldImage;  // decoration only

    void OnEnable() override;
    void OnDestroy() override;
    void Deserialize(const platform::Fields& fields) override;
    // What the counter shows now ("" until enabled).
    const std::string& shown() const { return shown_; }

private:
    void Show(int gold);
    int token_ = 0;
    std::string shown_;
};

}  // namespace Korvo::Rondafel
