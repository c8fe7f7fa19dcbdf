/*
 * Edits one string from keyboard events while this object holds the event system's selection. A
 * click or ActivateInputField asks for the selection; OnSelect and OnDeselect then switch
 * focused_, and typed text and keys are dropped while it is false. Typed, assigned and loaded text
 * goes through set_text, which filters it and tells listeners when the result differs. LateUpdate
 * copies the string to the label each frame, so the label is output and never read back.
 */
#include "platform/ui/InputField.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Font.h"
#include "platform/ui/EventSystem.h"

namespace platform {

PLATFORM_COMPONENT(InputField);

namespace {
// Picks the byte count by the size of the code point, then puts six bits in each trailing byte.
// U+20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& s, uint32_t cp) {
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
}  // namespace

// pos is the number of characters kept so far, not the place in the raw input: for an integer
// field "a-5" drops the letter and still takes the minus as leading.
bool InputField::Accepts(uint32_t cp, size_t pos) const {
    if (cp < 0x20 || cp == 0x7F) return false;
    switch (contentType) {
        case ContentType::Standard:
            return true;
        case ContentType::IntegerNumber:
            return (cp >= '0' && cp <= '9') || (cp == '-' && pos == 0);
        case ContentType::DecimalNumber:
            return (cp >= '0' && cp <= '9') || (cp == '-' && pos == 0) ||
                   (cp == '.' && text_.find('.') == std::string::npos);
        case ContentType::Alphanumeric:
            return (cp >= '0' && cp <= '9') || (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
    }
    return true;
}

// The limit counts accepted characters, so rejected ones use up no room: with a limit of 3, an
// integer field turns "12a34" into "123".
void InputField::set_text(const std::string& t) {
    std::string filtered;
    size_t n = 0;
    for (uint32_t cp : Font::DecodeUtf8(t)) {
        if (characterLimit > 0 && static_cast<int>(n) >= characterLimit) break;
        if (!Accepts(cp, n)) continue;
        AppendUtf8(filtered, cp);
        ++n;
    }
    // Input that filters down to the same text, such as a letter typed into an integer field,
    // raises no event.
    if (filtered == text_) return;
    text_ = filtered;
    onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    EventSystem::SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
    // The check keeps a field that is being disabled from taking the selection away from another
    // object.
    if (EventSystem::currentSelectedGameObject() == gameObject())
        EventSystem::SetSelectedGameObject(nullptr);
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    if (textComponent) {
        // A caret blinks at the end while editing.
        bool caret = focused_ && std::fmod(Time::unscaledTime(), 1.0f) < 0.5f;
        // The caret goes into the label's copy only; text_ and the events never contain it.
        textComponent->set_text(caret ? text_ + "|" : text_);
    }
    if (placeholder) placeholder->set_enabled(text_.empty() && !focused_);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) ActivateInputField();
}

void InputField::OnSelect() {
    // A field that is not interactable can be selected but stays unfocused, so it ignores typing
    // and later sends no onEndEdit.
    focused_ = IsInteractable();
}

void InputField::OnDeselect() {
    if (!focused_) return;
    // Cleared before the event, so a listener that asks isFocused() already gets false.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnTextInput(const std::string& utf8) {
    if (!focused_) return;
    set_text(text_ + utf8);
}

void InputField::OnKey(const std::string& key) {
    if (!focused_) return;
    if (key == "Backspace") {
        auto cps = Font::DecodeUtf8(text_);
        if (cps.empty()) return;
        // Removes a whole code point, however many bytes it takes in text_.
        cps.pop_back();
        std::string s;
        for (uint32_t cp : cps)
            AppendUtf8(s, cp);
        text_ = s;
        onValueChanged.Invoke(text_);
    } else if (key == "Return" || key == "Enter" || key == "Escape") {
        // Escape ends the edit just as Return does: the typed text stays.
        DeactivateInputField();
    }
}

void InputField::Deserialize(const Fields& f) {
    Selectable::Deserialize(f);
    f.Get("characterLimit", characterLimit);
    f.Get("contentType", contentType);
    if (f.Has("textComponent"))
        if (GameObject* g = f.Object("textComponent")) textComponent = g->GetComponent<Text>();
    if (f.Has("placeholder"))
        if (GameObject* g = f.Object("placeholder")) placeholder = g->GetComponent<Graphic>();
    std::string t;
    // Comes after the limit and content type are read, because set_text filters by both.
    if (f.Get("text", t)) set_text(t);
}

}  // namespace platform
