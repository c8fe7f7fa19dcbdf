#pragma once
// Developer sample: drives the number displays, the progress bar and the recycling list
// of the widget sample scene (content/Samples/Widgets.scene.json). Its number font is drawn
// here as seven-segment digits, so the scene needs no authored art.
#include <memory>
#include <vector>

#include "framework/ui/CircularList.h"
#include "framework/ui/NumFont.h"
#include "framework/ui/ProgressBar.h"
#include "framework/ui/UINumGun.h"
#include "framework/ui/UINumber.h"
#include "framework/ui/UINumberX.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"

namespace LumBasic::UI {

class WidgetSample : public platform::Component {
public:
    void Awake() override;
    void Start() override;
    // Fields: "font", "number", "numberX", "gun", "bar", "list" (object paths).
    void Deserialize(const platform::Fields& f) override;

    // A seven-segment picture of a digit 0-9.
    static std::unique_ptr<platform::Sprite> DigitSprite(int digit, platform::Color color);

    platform::Ref<NumFont> font;
    platform::Ref<UINumber> number;
    platform::Ref<UINumberX> numberX;
    platform::Ref<UINumGun> gun;
    platform::Ref<ProgressBar> bar;
    platform::Ref<CircularList> list;

private:
    std::vector<std::unique_ptr<platform::Sprite>> digits_;
};

}  // namespace LumBasic::UI
