#pragma once
// A gold counter in a window: shows the player's gold and follows every change of it.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Text;
class TextMesh;
}  // namespace platform

namespace Korvo::Rondafel {

class BallPlayerPrefsManage;

class GoldManage : public platform::Component {
public:
    // The counter's 3D text; may be absent.
    platform::Ref<platform::TextMesh> goldText;
    // The counter's UI text in a window; may be absent.
    platform::Ref<platform::Text> goldUIText;
    platform::Ref<platform::GameObject> goldImage;  // the icon gold animations fly to

    void OnEnable() override;
    void OnDestroy() override;
    void Deserialize(const platform::Fields& fields) override;
    // What the counter shows now ("" until enabled).
    const std::string& shown() const { return shown_; }

private:
    void Show(int gold);
    int token_ = 0;
    platform::Ref<BallPlayerPrefsManage> listened_;
    std::string shown_;
};

}  // namespace Korvo::Rondafel
