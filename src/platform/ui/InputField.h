#pragma once
// A one-line text box: a click selects it for keyboard text; Return, a press elsewhere or
// losing the selection ends the edit and tells the end-of-edit listeners.
#include <string>

#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEvent.h"

namespace platform {

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public ITextInputHandler {
public:
    enum class ContentType { Standard = 0, IntegerNumber = 2, DecimalNumber = 3, Alphanumeric = 4 };
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;  // 0: no limit (in characters, not bytes)
    ContentType contentType = ContentType::Standard;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void set_text(const std::string& t);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void LateUpdate() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(const std::string& utf8) override;
    void OnKey(const std::string& key) override;
    void Deserialize(const Fields& f) override;

private:
    bool Accepts(uint32_t cp, size_t position) const;
    std::string text_;
    bool focused_ = false;
};

}  // namespace platform
