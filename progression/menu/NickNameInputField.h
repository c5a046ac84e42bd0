#pragma once
// The nickname popup's input filter: letters, digits and spaces while typing, at most `maxLength`
// characters; when the edit ends only word characters, blanks and Cyrillic letters stay. Its button
// is enabled only while the text is not blank.
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

class NickNameInputField : public engine::Component {
 public:
  engine::Ptr<engine::InputField> inputField;  // none: the input field on the same object
  engine::Ptr<engine::Button> button;
  int maxLength = 15;  // characters

  void start() override;
  void update() override;

  // What editing leaves of a text.
  static std::string Sanitize(std::string_view text);
};
