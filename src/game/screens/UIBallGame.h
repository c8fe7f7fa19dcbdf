#pragma once
// The in-match window: the three leading names and the player's place, the ready-go that
// releases the paused match, the kill counter picture, a name tag over every opponent and
// the back button that abandons the match.
#include <map>
#include <vector>

#include "framework/ui/UIBase.h"
#include "game/screens/HubWindow.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class Animator;
class Button;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace platform

namespace Korvo::Rondafel {

class UIBallGame : public LumBasic::UI::UIBase, public HubWindow {
public:
    platform::Button* backBtn = nullptr;
    platform::Text* firstRankingText = nullptr;
    platform::Text* secondRankingText = nullptr;
    platform::Text* thirdlyRankingText = nullptr;
    platform::Text* selfRankingText = nullptr;
    platform::Text* selfName = nullptr;
    std::vector<platform::Text*> names;
    platform::Image* killNum = nullptr;
    std::vector<platform::Sprite*> killSprites;
    platform::Animator* ready_Go_Animator = nullptr;
    platform::Text* uiName = nullptr;
    // The picture behind every name tag.
    platform::Ref<platform::Sprite> tagBacking;
    std::map<int, platform::Ref<platform::RectTransform>> uiNameDict;
    // Each tag's scale for a ball of diameter 1; a tag grows with its ball.
    std::map<int, float> uiNameScale;

    void Start() override;
    void Deserialize(const platform::Fields& f) override;
    void OnClose() override;

    void OnReadyGo();
    void GameStart();
    void UpdateRanling();
    void ChangeTextColor();
    void PlayKillUiAnim(int kill);
    void UpdataKillText(const std::string& deadName, const std::string& murdererName);
    void InitUiNameDict(int key, const std::string& name);
    void UpdataUiNamePos(int key, platform::Vec3 position);
    void HideUiName(int key);
    void OnBackBtn();

    // Scale of a name tag (drawn in screen pixels) on a screen `height` pixels tall: the
    // windows' canvas scale, so a tag keeps its share of the screen at every resolution.
    static constexpr float kReferenceHeight = 1920;
    static float NameTagScale(int height);
    static int ClampKill(int kill) { return kill < 1 ? 1 : (kill > 10 ? 10 : kill); }

private:
    platform::GameObject* uiNamesParent();
    platform::Ref<platform::GameObject> _uiNamesParent;
};

}  // namespace Korvo::Rondafel
