/*
 * Input calls only append to a queue; Process, hooked into the engine's Input phase, drains it in
 * order and turns each entry into handler calls. A press creates a Pointer record holding the
 * pressed and draggable objects, moves update it and may start a drag, and a release or cancel
 * ends it. Text and keys go to the one selected object instead. All of this lives in a single
 * shared State, and handlers are found by walking up from the object a raycast hits.
 */
#include "platform/ui/EventSystem.h"

#include <map>
#include <variant>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/UIScene.h"

namespace platform {
namespace {

// One pressed pointer, from its down to its up or cancel. The raw pointers in data are copied
// again from press and drag on moves, so the Refs are what the code tests before calling anything.
struct Pointer {
    PointerEventData data;
    Ref<GameObject> press, drag;
    bool down = false;
};

// One queued input. Pointer kinds use id and pos; Text and Key both carry their string in text;
// Cancel uses neither.
struct QueuedEvent {
    enum Kind { Down, Move, Up, Text, Key, Cancel } kind;
    int id = 0;
    Vec2 pos;
    std::string text;
};

struct State {
    std::map<int, Pointer> pointers;
    std::vector<QueuedEvent> queue;
    std::map<int, Vec2> lastPosition;  // every pointer seen, pressed or hovering
    Ref<GameObject> selected;
};
// Built on first use, so it can be reached during static initialisation too.
State& S() {
    static State s;
    return s;
}

// The constant exists for its initialiser, which registers the installer. Assigning a fresh State
// drops pointers, queued input and selection left from an earlier run.
[[maybe_unused]] const bool installed = Engine::AddInstaller([](Engine& e) {
    S() = State{};
    e.AddHook(FramePhase::Input, &EventSystem::Process, 0);
});

void HandleDown(int id, Vec2 pos) {
    Pointer& p = S().pointers[id];
    // A repeated down for the same id starts from a clean record, so no drag or click state
    // carries over.
    p = Pointer{};
    p.down = true;
    PointerEventData& d = p.data;
    d.pointerId = id;
    d.position = d.pressPosition = pos;
    d.pointerCurrentRaycast = d.pointerPressRaycast = UIScene::Raycast(pos);
    GameObject* hit = d.pointerCurrentRaycast.gameObject;
    d.rawPointerPress = hit;
    d.eligibleForClick = true;
    d.clickCount = 1;
    GameObject* press = EventSystem::GetEventHandler<IPointerDownHandler>(hit);
    // Objects that handle only clicks still become the press target; without this, HandleUp would
    // have nothing to compare the click handler with.
    if (!press) press = EventSystem::GetEventHandler<IPointerClickHandler>(hit);
    // Pressing elsewhere than the object being edited ends its editing.
    if (S().selected && S().selected.get() != press) EventSystem::SetSelectedGameObject(nullptr);
    p.press = press;
    d.pointerPress = press;
    EventSystem::Execute<IPointerDownHandler>(press,
                                              [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // The drag target is looked up separately from the press target: a button can take the press
    // while a scroll view above it in the hierarchy takes the drag.
    GameObject* drag = EventSystem::GetEventHandler<IDragHandler>(hit);
    p.drag = drag;
    d.pointerDrag = drag;
}

void HandleMove(int id, Vec2 pos) {
    auto it = S().pointers.find(id);
    // Hovering pointers have no record here; Process has already noted their position.
    if (it == S().pointers.end() || !it->second.down) return;
    Pointer& p = it->second;
    PointerEventData& d = p.data;
    // Taken before position is overwritten: from (10, 10) to (14, 10) gives (4, 0).
    d.delta = pos - d.position;
    d.position = pos;
    d.pointerCurrentRaycast = UIScene::Raycast(pos);
    d.pointerPress = p.press.get();
    d.pointerDrag = p.drag.get();
    if (!p.drag) return;
    // Distance is measured from the press, not the last move, so slow movement adds up. At the
    // default threshold of 10, an offset of (6, 8) has length 10 and starts the drag.
    if (!d.dragging && (pos - d.pressPosition).magnitude() >= EventSystem::dragThreshold()) {
        d.dragging = true;
        EventSystem::Execute<IBeginDragHandler>(p.drag.get(),
                                                [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        // A drag taken by another object (a scroll view under a button) cancels the press.
        if (p.press && p.press.get() != p.drag.get()) {
            EventSystem::Execute<IPointerUpHandler>(
                p.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            p.press.reset();
            d.pointerPress = nullptr;
            d.eligibleForClick = false;
        }
    }
    // Not an else: the move that begins a drag also delivers its first OnDrag. The target is
    // tested again because OnBeginDrag ran in between.
    if (d.dragging && p.drag)
        EventSystem::Execute<IDragHandler>(p.drag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

void HandleUp(int id, Vec2 pos) {
    // The release position counts as a move first, so a jump past the threshold can start a drag
    // and cancel the press before the click is decided.
    HandleMove(id, pos);
    auto it = S().pointers.find(id);
    if (it == S().pointers.end() || !it->second.down) return;
    Pointer& p = it->second;
    PointerEventData& d = p.data;
    d.position = pos;
    d.pointerCurrentRaycast = UIScene::Raycast(pos);
    GameObject* press = p.press.get();
    d.pointerPress = press;
    if (press)
        EventSystem::Execute<IPointerUpHandler>(press,
                                                [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickHandler =
        EventSystem::GetEventHandler<IPointerClickHandler>(d.pointerCurrentRaycast.gameObject);
    // A click needs the release to resolve to the object that was pressed. The press is tested on
    // its own because two nulls would compare equal.
    if (p.press && p.press.get() == clickHandler && d.eligibleForClick)
        EventSystem::Execute<IPointerClickHandler>(
            clickHandler, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.dragging && p.drag)
        EventSystem::Execute<IEndDragHandler>(p.drag.get(),
                                              [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    // Removed last, so IsPointerDown still answers true inside the up, click and end-drag
    // handlers.
    S().pointers.erase(id);
}

void HandleCancel() {
    // The records are taken out before any handler runs, so IsPointerDown is already false during
    // these callbacks and new presses cannot disturb the loop.
    auto pointers = std::move(S().pointers);
    S().pointers.clear();
    for (auto& [id, p] : pointers) {
        PointerEventData& d = p.data;
        d.eligibleForClick = false;
        if (p.press)
            EventSystem::Execute<IPointerUpHandler>(
                p.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        if (d.dragging && p.drag)
            EventSystem::Execute<IEndDragHandler>(p.drag.get(),
                                                  [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
}

}  // namespace

void EventSystem::CancelPointers() {
    S().queue.push_back({QueuedEvent::Cancel, 0, {}, {}});
}

void EventSystem::PointerDown(int id, Vec2 s) {
    S().queue.push_back({QueuedEvent::Down, id, s, {}});
}
void EventSystem::PointerMove(int id, Vec2 s) {
    S().queue.push_back({QueuedEvent::Move, id, s, {}});
}
void EventSystem::PointerUp(int id, Vec2 s) {
    S().queue.push_back({QueuedEvent::Up, id, s, {}});
}
void EventSystem::TextInput(const std::string& t) {
    S().queue.push_back({QueuedEvent::Text, 0, {}, t});
}
void EventSystem::Key(const std::string& k) {
    S().queue.push_back({QueuedEvent::Key, 0, {}, k});
}

void EventSystem::Process() {
    // Taking the queue out keeps the loop valid when a handler queues more input; that input waits
    // for the next Process.
    auto queue = std::move(S().queue);
    S().queue.clear();
    for (auto& e : queue) {
        if (e.kind == QueuedEvent::Down || e.kind == QueuedEvent::Move || e.kind == QueuedEvent::Up)
            S().lastPosition[e.id] = e.pos;
        switch (e.kind) {
            case QueuedEvent::Down:
                HandleDown(e.id, e.pos);
                break;
            case QueuedEvent::Move:
                HandleMove(e.id, e.pos);
                break;
            case QueuedEvent::Up:
                HandleUp(e.id, e.pos);
                break;
            case QueuedEvent::Text:
                // The selection is read afresh for each event, so a key that changes it redirects
                // the text behind it. With nothing selected, Execute returns without a call.
                Execute<ITextInputHandler>(S().selected.get(),
                                           [&](ITextInputHandler& h) { h.OnTextInput(e.text); });
                break;
            case QueuedEvent::Key:
                Execute<ITextInputHandler>(S().selected.get(),
                                           [&](ITextInputHandler& h) { h.OnKey(e.text); });
                break;
            case QueuedEvent::Cancel:
                HandleCancel();
                break;
        }
    }
}

GameObject* EventSystem::currentSelectedGameObject() {
    return S().selected.get();
}

void EventSystem::SetSelectedGameObject(GameObject* g) {
    if (S().selected.get() == g) return;
    GameObject* old = S().selected.get();
    // Stored before the callbacks, so OnDeselect already sees the new selection, and a handler
    // selecting the same object again returns at once instead of recursing.
    S().selected = g;
    Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    Execute<ISelectHandler>(g, [](ISelectHandler& h) { h.OnSelect(); });
}

bool EventSystem::IsPointerOverGameObject(int id) {
    auto it = S().lastPosition.find(id);
    // The raycast is repeated on each call, so interface changes under a still pointer count. An
    // id never seen gives false.
    return it != S().lastPosition.end() && UIScene::Raycast(it->second).isValid();
}

bool EventSystem::IsPointerDown(int id) {
    auto it = S().pointers.find(id);
    return it != S().pointers.end() && it->second.down;
}

}  // namespace platform
