/*
 * Counts a number display from a start to an end value: SetData stores the range, GunDong fixes
 * the end time and opens the run, and Update writes the interpolated value until that time is
 * reached.
 */
#include "framework/ui/UINumGun.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"

namespace LumBasic::UI {

PLATFORM_COMPONENT(UINumGun);

void UINumGun::SetData(int start, int end, float t) {
    startValue = start;
    endValue = end;
    if (t != -1) time = t;
    if (num) num->set_Value(start);
}

void UINumGun::GunDong() {
    endTime = platform::Time::time() + time;
    open = true;
}

void UINumGun::Update() {
    if (!open) return;
    // A run of no length ends at once rather than dividing by zero.
    float t = time > 0 ? 1 - (endTime - platform::Time::time()) / time : 1;
    if (t >= 1) {
        open = false;
        t = 1;
    }
    t = platform::Mathf::Clamp01(t);
    // Going from 100 to 200 over 2 seconds, half a second in gives t = 0.25 and shows 125; the
    // cast drops a fraction.
    auto value =
        static_cast<long long>(startValue + (endValue - startValue) * static_cast<double>(t));
    if (num) num->set_Value(value);
}

void UINumGun::Deserialize(const platform::Fields& f) {
    num = f.Component<UINumBase>("num");
    f.Get("time", time);
}

}  // namespace LumBasic::UI
