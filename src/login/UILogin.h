#pragma once
// The login window: a loading bar that fills in one second and then moves on to "Hall".
// It sends the visitor logon when it starts; a success answer stores the user's data and
// runs the bar again.
#include <cstdint>
#include <span>

#include "framework/ui/UIBase.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"

namespace Korvo::Login {

class GameMainLogin;

class UILogin : public LumBasic::UI::UIBase {
public:
    static constexpr float LoadingSeconds = 1.0f;

    // Field "img_Loding": object path of the loading bar, a filled image.
    void Deserialize(const platform::Fields& f) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void SendMobileVisitorLoginRequest();
    void OnLogonSuccess(std::span<const uint8_t> data);
    void OnLogonFailure(std::span<const uint8_t> data);

    // The loading bar's fill (0 to 1).
    float FillAmount() const { return img_Loding ? img_Loding->fillAmount() : 0.0f; }

    platform::Ref<platform::Image> img_Loding;

private:
    void PlayLoading();

    platform::Ref<GameMainLogin> mainLogin;
};

}  // namespace Korvo::Login
