#pragma once
// Pointer and selection events, delivered to the components on the pointed object (or its
// nearest ancestor) that implement the matching handler.
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

class GameObject;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Vec2 screenPosition;
    int sortingOrder = 0;
    int depth = 0;
    bool isValid() const { return gameObject != nullptr; }
};

struct PointerEventData {
    int pointerId = 0;  // -1 the mouse's left button, 0.. touches
    Vec2 position;      // screen pixels from the lower-left corner
    Vec2 delta;
    Vec2 pressPosition;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    GameObject* pointerEnter = nullptr;
    GameObject* pointerPress = nullptr;
    GameObject* rawPointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    bool used = false;
    void Use() { used = true; }
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
// Keyboard text and keys for the selected object (the input field being edited).
class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(const std::string& utf8) = 0;
    virtual void OnKey(const std::string& key) = 0;
};

}  // namespace platform
