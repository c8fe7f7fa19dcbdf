#pragma once
// The lobby: a turntable preview of the selected character, car and trail, the name field,
// the gold display, the gift-box button with its countdown, the sign-in and skin buttons
// with their marks, the start button that builds a match and the back button that quits.
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/UIBase.h"
#include "game/progression/SkinSelectEnum.h"
#include "game/screens/HubWindow.h"
#include "platform/core/Object.h"

namespace platform {
class Animator;
class Button;
class GameObject;
class Image;
class InputField;
class RawImage;
class Sprite;
class Text;
}  // namespace platform

namespace Korvo::Rondafel {

class GifBoxBtnPanle;
class ModelPreview;
class ShopInfo;
struct ShopInfoLevel;

class UIBallHall : public LumBasic::UI::UIBase, public HubWindow {
public:
    // The engine layer the preview models are drawn on (the preview camera sees only it).
    static constexpr int kPlayerLayer = 9;

    platform::Button* gameStartBtn = nullptr;
    platform::Button* backBtn = nullptr;
    platform::Button* goldBtn = nullptr;
    platform::Button* signInBtn = nullptr;
    platform::Button* skinBtn = nullptr;
    platform::Button* giftBoxBtn = nullptr;
    platform::GameObject* signInMake = nullptr;
    platform::GameObject* skinBtnMark = nullptr;
    GifBoxBtnPanle* gifBoxBtnPanle = nullptr;
    platform::RawImage* rawImage = nullptr;
    platform::Sprite* giftBoxBtnSprite_1 = nullptr;
    platform::Sprite* giftBoxBtnSprite_2 = nullptr;
    platform::Text* giftBoxTime = nullptr;
    platform::Animator* giftBoxAnim = nullptr;
    platform::GameObject* giftBoxParticleSys = nullptr;
    platform::InputField* selfNameInputField = nullptr;
    // The gold display's figure.
    platform::Text* goldText = nullptr;
    bool isOnAwardWindow = false;
    platform::Ref<platform::GameObject> showModelObj;
    ShopInfo* nowPersonShopInfo = nullptr;
    ShopInfo* nowCarShopInfo = nullptr;
    ShopInfo* nowTailShopInfo = nullptr;
    std::vector<platform::Ref<platform::GameObject>> showModel;

    UIBallHall();
    ~UIBallHall() override;
    void Deserialize(const platform::Fields& f) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void InitInputField();
    void OnInputField(const std::string& text);
    void InitShowModelObj();
    void InitButton();
    void Init3DRotation();
    void UpdateModel();
    void UpdateSkinBtnMark();
    void UpdateSignInMake();
    void UpdateGiftBoxTime();
    void OnSkinBtn();
    void OnSignInBtn();
    void OnGiftBoxBtn();
    void OnBackBtn();
    void OnGameStartBtn();
    void ChangeShowModelScale(const std::string& carName);
    // The hall closes itself and takes its preview along.
    void Clera();

    bool isForbiddenGiftBoxBtn() const { return _isForbiddenGiftBoxBtn; }
    void set_isForbiddenGiftBoxBtn(bool value);
    // "MM:SS" of a remaining time.
    static std::string CountdownText(double totalSeconds);

private:
    void SelectObj(const std::string& nowName, std::vector<ShopInfoLevel>& levels,
                   SkinSelectEnum kind);
    void CreateModel(ShopInfo* info, SkinSelectEnum kind);
    void ReleasePreview();

    bool _isForbiddenGiftBoxBtn = false;
    std::unique_ptr<ModelPreview> preview_;
};

}  // namespace Korvo::Rondafel
