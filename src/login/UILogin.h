#pragma once
// The login window: a loading bar that fills in one second and then moves on to "Hall".
// It sends the visitor logon when it starts; a success answer stores the user's data and
// runs the bar again.
#include <cstdint>
#include <span>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Korvo::Login {

class GameMainLogin;

class UILogin : public platform::Component {
public:
    static constexpr float LoadingSeconds = 1.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void SendMobileVisitorLoginRequest();
    void OnLogonSuccess(std::span<const uint8_t> data);
    void OnLogonFailure(std::span<const uint8_t> data);

    // The loading bar's fill (0 to 1).
    float FillAmount() const { return fill; }

private:
    void PlayLoading();

    platform::Ref<GameMainLogin> mainLogin;
    float fill = 0;
    // One fill animation at a time: a restart replaces the running one, so the module
    // switches once.
    bool loading = false;
    float from = 0;
    float elapsed = 0;
};

}  // namespace Korvo::Login
