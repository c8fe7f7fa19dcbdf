#pragma once
// The gift-box choice in the hall: the free award once the countdown is over, or the
// award for a video while it runs.
#include "game/screens/AdGate.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace Korvo::Rondafel {

class UIBallHall;

class GifBoxBtnPanle : public platform::Component {
public:
    platform::Ref<platform::Button> videoBtn, freeBtn, closeBtn;
    platform::Ref<platform::Text> timeText;
    platform::Ref<UIBallHall> uIBallHall;

    void Deserialize(const platform::Fields& fields) override;

    void Init(bool isFree, UIBallHall* hall);
    void InitButton(bool isFree);
    void OnFreeBtn();
    void OnVideoBtn();
    void RewardedRecive(int id, AdGate::Result result);
    void OnCloseBtn();

private:
    void OpenAward(bool isWatchAwardVideo);
};

}  // namespace Korvo::Rondafel
