/*
 * Keeps one focused button and moves it with a gamepad. D-pad presses and stick pushes both end in
 * Move, which gathers the buttons reachable now, scores them by position and hands the winner to
 * Focus, which records it and attaches the frame. Press feeds a down and an up at the button's
 * centre into EventSystem, so the click itself happens when that queue is processed. Focus, frame
 * and stick state are shared through one State.
 */
#include "platform/ui/GamepadFocus.h"

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UIScene.h"

namespace platform {
namespace {
// The focus presses with a pointer of its own, so a mouse or a touch is not disturbed.
constexpr int kFocusPointer = 91;
constexpr float kStickPush = 0.5f;
constexpr float kFrameWidth = 8;
const Color kFrameColor{1.0f, 0.85f, 0.2f, 1};

// stick keeps the last value of each axis, which Axis needs to notice a push crossing the
// threshold.
struct State {
    Ref<GameObject> focused;
    Ref<GameObject> frame;
    Vec2 stick;
    bool stickSteers = false;
};
State& S() {
    static State s;
    return s;
}

bool Usable(GameObject* g) {
    if (!g || g->IsDestroyed() || !g->activeInHierarchy()) return false;
    auto* b = g->GetComponent<Selectable>();
    return b && b->isActiveAndEnabled() && b->IsInteractable();
}

// A tap at the button's centre would reach it: it is what is on top there.
bool OnTop(GameObject* g) {
    // An area without size has no centre to tap, so it is refused before the raycast.
    Rect r = UILayout::ScreenRect(*g->transform());
    if (r.width <= 0 || r.height <= 0) return false;
    RaycastResult hit = UIScene::Raycast(r.center());
    // The hit may be a label or icon nested in the button, so descendants count as the button.
    return hit.gameObject && hit.gameObject->transform()->IsChildOf(g->transform());
}

std::vector<GameObject*> Candidates() {
    std::vector<GameObject*> out;
    // Selectables that take no clicks are left out, as A could do nothing with them.
    for (Selectable* s : GameObject::FindObjectsOfType<Selectable>())
        if (dynamic_cast<IPointerClickHandler*>(s) && Usable(s->gameObject()) &&
            OnTop(s->gameObject()))
            out.push_back(s->gameObject());
    return out;
}

Vec2 Centre(GameObject* g) {
    return UILayout::ScreenRect(*g->transform()).center();
}

// Four bars around the focused button, drawn above its own graphics, passing touches.
void ShowFrame(GameObject* target) {
    State& s = S();
    // The frame is a child of the focused button and can be destroyed along with it; it is then
    // built again.
    if (!s.frame || s.frame->IsDestroyed()) {
        GameObject* frame = GameObject::Create("GamepadFocus", nullptr, true);
        // Bars 0 and 1 stretch along the bottom and top edges, 2 and 3 along the left and right.
        // sizeDelta adds to the anchored span, so each bar is 8 thick and 16 longer than its edge,
        // which closes the corners.
        const Vec2 mins[4] = {{0, 0}, {0, 1}, {0, 0}, {1, 0}};
        const Vec2 maxs[4] = {{1, 0}, {1, 1}, {0, 1}, {1, 1}};
        for (int i = 0; i < 4; ++i) {
            GameObject* bar = GameObject::Create("edge", frame->transform(), true);
            auto* rt = static_cast<RectTransform*>(bar->transform());
            rt->anchorMin = mins[i];
            rt->anchorMax = maxs[i];
            rt->sizeDelta = {i < 2 ? kFrameWidth * 2 : kFrameWidth,
                             i < 2 ? kFrameWidth : kFrameWidth * 2};
            auto* image = bar->AddComponent<Image>();
            image->set_color(kFrameColor);
            image->raycastTarget = false;
        }
        s.frame = frame;
    }
    GameObject* frame = s.frame.get();
    frame->transform()->SetParent(target->transform(), false);
    auto* rt = static_cast<RectTransform*>(frame->transform());
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 0.5f};
    // Stretched anchors plus 16 leave 8 units outside each side: a 200 by 60 button gets a 216 by
    // 76 frame.
    rt->sizeDelta = {kFrameWidth * 2, kFrameWidth * 2};
    rt->set_anchoredPosition({0, 0});
    frame->transform()->SetAsLastSibling();
    frame->SetActive(true);
}

void Focus(GameObject* g) {
    S().focused = g;
    ShowFrame(g);
}
}  // namespace

void GamepadFocus::Button(const std::string& button) {
    if (button == "dpup") Move({0, 1});
    if (button == "dpdown") Move({0, -1});
    if (button == "dpleft") Move({-1, 0});
    if (button == "dpright") Move({1, 0});
    if (button == "a") Press();
}

void GamepadFocus::Axis(const std::string& axis, float value) {
    State& s = S();
    // Any other name binds to y here, but the next line returns before it is written.
    float& v = axis == "LeftX" ? s.stick.x : s.stick.y;
    if (axis != "LeftX" && axis != "LeftY") return;
    float before = v;
    v = value;
    // Only a crossing moves the focus: 0.3 to 0.6 moves once, 0.6 to 0.9 does not, and the stick
    // must fall below 0.5 first. The value is stored even while the stick steers, so a stick still
    // held when steering ends causes no move.
    if (s.stickSteers || std::fabs(before) >= kStickPush || std::fabs(value) < kStickPush) return;
    Vec2 d =
        axis == "LeftX" ? Vec2{value > 0 ? 1.0f : -1.0f, 0} : Vec2{0, value > 0 ? 1.0f : -1.0f};
    Move(d);
}

void GamepadFocus::SetStickSteers(bool steers) {
    S().stickSteers = steers;
}

GameObject* GamepadFocus::focused() {
    GameObject* g = S().focused.get();
    // Checked on each call, while the reference stays: a button disabled for a moment gets its
    // focus back.
    return Usable(g) ? g : nullptr;
}

bool GamepadFocus::Move(Vec2 d) {
    std::vector<GameObject*> all = Candidates();
    if (all.empty()) return false;
    GameObject* current = focused();
    bool currentShown = false;
    // A focused button now covered by a popup is not among the candidates, so the focus starts
    // over on the popup.
    for (GameObject* g : all)
        currentShown |= g == current;
    GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    if (!currentShown) {
        // No focus yet (or its window went away): the button nearest the top left.
        for (GameObject* g : all) {
            Vec2 c = Centre(g);
            // Lowest wins, and with y up height counts four times: (100, 900) scores -3500 and
            // beats (400, 950) at -3400.
            float score = -c.y * 4 + c.x;
            if (score < bestScore) bestScore = score, best = g;
        }
        Focus(best);
        return true;
    }
    // The nearest button within 45 degrees of the direction; failing that, the nearest on
    // that side, a button far to the side counting as further away.
    Vec2 from = Centre(current);
    for (bool cone : {true, false}) {
        for (GameObject* g : all) {
            if (g == current) continue;
            Vec2 off = Centre(g) - from;
            // Distance along the direction and sideways from it. Moving right, an offset of (100,
            // 30) gives 100 and 30 and scores 160, so a button straight ahead at 120 wins.
            float along = off.x * d.x + off.y * d.y;
            float across = std::fabs(off.x * d.y - off.y * d.x);
            // Buttons behind or level with the current one are skipped; in the first pass, so are
            // those more than 45 degrees off.
            if (along <= 1 || (cone && across > along)) continue;
            float score = along + across * 2;
            if (score < bestScore) bestScore = score, best = g;
        }
        if (best) break;
    }
    if (!best) return false;
    Focus(best);
    return true;
}

bool GamepadFocus::Press() {
    GameObject* g = focused();
    // Tested again because something may have covered the button since it was focused.
    if (!g || !OnTop(g)) return false;
    Vec2 c = Centre(g);
    // Both events share one position, so no drag can start between them. True means they were
    // queued, not that the click has happened.
    EventSystem::PointerDown(kFocusPointer, c);
    EventSystem::PointerUp(kFocusPointer, c);
    return true;
}

void GamepadFocus::Reset() {
    State& s = S();
    s.focused = nullptr;
    s.frame = nullptr;
    s.stick = {};
    s.stickSteers = false;
}

}  // namespace platform
