#pragma once
// A one-line (or multi-line) text entry. Typed characters pass, one by one, the content type's rule,
// then the validation callback, then the character limit; the text setter applies the same rules.
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

enum class ContentType {
  Standard, Autocorrected, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin, Custom
};
enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

class InputField : public Selectable, public PointerClickHandler {
 public:
  // (text so far, index where the character goes, the character) -> the character to insert, 0 to refuse.
  using Validator = std::function<char32_t(const std::string& text, int charIndex, char32_t added)>;

  const std::string& text() const { return text_; }
  void setText(std::string_view text);  // validated and limited; raises onValueChanged on change
  void setTextWithoutNotify(std::string_view text);

  ContentType contentType() const { return contentType_; }
  void setContentType(ContentType t) { contentType_ = t; }
  LineType lineType = LineType::SingleLine;
  int characterLimit() const { return limit_; }
  void setCharacterLimit(int n) { limit_ = n < 0 ? 0 : n; }  // 0: no limit; characters, not bytes
  bool readOnly = false;
  Validator onValidateInput;

  Event<const std::string&>& onValueChanged() { return changed_; }
  Event<const std::string&>& onEndEdit() { return endEdit_; }

  bool isFocused() const { return focused_; }
  // Pointer focus; false when the field does not accept the pointer. A tap on the field takes it.
  bool activate();
  void onPointerClick(PointerEventData&) override { activate(); }
  void deactivate();  // ends the edit when focused (raises onEndEdit)
  // Typing while focused (focus is taken first): each character is validated; returns how many went in.
  int type(std::string_view utf8);
  bool backspace();
  // Enter: ends the edit of a single-line field; a new-line field takes a line break instead.
  void submit();

  int length() const;  // in characters

 private:
  std::string filtered(std::string_view in) const;
  bool accept(std::string& text, char32_t c) const;  // appends c if every rule lets it in
  std::string text_;
  ContentType contentType_ = ContentType::Standard;
  int limit_ = 0;
  bool focused_ = false;
  Event<const std::string&> changed_;
  Event<const std::string&> endEdit_;
};

namespace ui {
// UTF-8 helpers for text widgets.
std::u32string decodeUtf8(std::string_view s);  // malformed bytes become U+FFFD
std::string encodeUtf8(std::u32string_view s);
}  // namespace ui

}  // namespace engine
