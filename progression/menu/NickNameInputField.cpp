/*
 * Filters a nickname in two stages: a check on each typed character, then a clean-up of the whole
 * text when the edit ends. The second stage is wider and keeps, for example, an underscore that
 * typing refuses. The button's state is read from the text anew each frame.
 */
#include "progression/menu/NickNameInputField.h"

#include <string>

#include "engine/ui/InputField.h"
#include "engine/ui/Unicode.h"

namespace {

// Ё and ё lie outside the two contiguous letter ranges and need their own tests.
bool isCyrillicLetter(char32_t c) { return (c >= U'а' && c <= U'я') || (c >= U'А' && c <= U'Я') || c == U'ё' || c == U'Ё'; }

}  // namespace

std::string NickNameInputField::Sanitize(std::string_view text) {
  std::u32string kept;
  for (char32_t c : engine::ui::decodeUtf8(text))
    if (engine::ui::isWordCharacter(c) || engine::ui::isWhiteSpace(c) || isCyrillicLetter(c)) kept.push_back(c);
  return engine::ui::encodeUtf8(kept);
}

void NickNameInputField::start() {
  if (!inputField) inputField = getComponent<engine::InputField>();
  engine::InputField* field = inputField.get();
  if (!field) return;
  field->setContentType(engine::ContentType::Custom);
  field->setCharacterLimit(maxLength);
  field->onValidateInput = [](const std::string&, int, char32_t c) -> char32_t {
    // Returning 0 drops the character.
    return c == U' ' || engine::ui::isLetterOrDigit(c) ? c : 0;
  };
  field->onEndEdit().subscribe(*this, [field](const std::string& text) { field->setText(Sanitize(text)); });
}

void NickNameInputField::update() {
  engine::InputField* field = inputField.get();
  if (auto* b = button.get(); b && field) b->setInteractable(!engine::ui::isNullOrWhiteSpace(field->text()));
}
