#pragma once
// The seven-day sign-in calendar: one button per day, signed days switched on. One day can
// be signed per calendar day, always the next one in the cycle; after day 7 the cycle
// starts again at day 1 on a later day.
#include <array>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/DateTime.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class Button;
class Sprite;
class Text;
class Toggle;
}  // namespace platform

namespace Korvo::Rondafel {

class SignView : public platform::Component {
public:
    static constexpr const char* SignNumPrefs = "SignNum";
    static constexpr const char* SignDataPrefs = "SignData";
    static constexpr int kDays = 7;

    platform::Ref<platform::Sprite> toDaySprite, oldSprite;
    platform::Color toDayColor = platform::Color::white();
    platform::Color oldColor = platform::Color::white();
    // Template path of the burst played on signing.
    std::string effectObj;
    std::array<platform::Ref<platform::Button>, kDays> buttons;
    std::array<platform::Ref<platform::Toggle>, kDays> toggles;
    int signNum = 0;
    platform::DateTime today;
    platform::DateTime signData;
    // The sign-in window's gold animation from a day's button to its gold display; empty:
    // the gold is paid without animation.
    std::function<void(platform::Transform& from)> playGoldAnim;

    void Awake() override;
    void Start() override;
    void Update() override;
    void Deserialize(const platform::Fields& fields) override;

    // The day that can be signed now reads "Tap to claim" and pulses, so the window's big
    // OK is not taken for claiming; -1 when none can.
    int claimableDay() const { return claimable_; }
    static constexpr const char* kClaimText = "Tap to claim";

    static bool IsSameDay(platform::DateTime t1, platform::DateTime t2);
    bool NeedClean() const;
    void RefreshView();
    void OnSignClick(int sub);
    void ShowEffect();
    void UserGift();

    // The reward of the n-th signed day (1 to 7): gold, or days of the car trial.
    struct Gift {
        int gold = 0;
        int trialDays = 0;
    };
    static Gift GiftOf(int day);
    static constexpr const char* kTrialCar = "CarLevel_3_3";

private:
    // Button picture and day-label colour of day `i`.
    void Paint(int i, platform::Sprite* sprite, platform::Color color);
    platform::Text* DayLabel(int i) const;
    void MarkClaimable(int i);

    int claimable_ = -1;
};

}  // namespace Korvo::Rondafel
