/*
 * Checks the nickname filter through the input field, by typing and ending an edit, and Sanitize
 * directly with texts that typing would not let through. The last test follows the button as the
 * text changes, with a frame after each change because its state is set in update.
 */
#include "progression/menu/NickNameInputField.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"

namespace {

class NickNameInputFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    auto& go = engine::GameObject::create("Field");
    field = &go.addComponent<engine::InputField>();
    button = &engine::GameObject::create("Button").addComponent<engine::Button>();
    // No inputField is given, so start has to find the one on the same object; the frame below
    // runs it.
    go.addComponent<NickNameInputField>().button = button;
    engine.runFrame();
  }
  engine::Engine engine;
  engine::InputField* field = nullptr;
  engine::Button* button = nullptr;
};

TEST_F(NickNameInputFieldTest, TypingTakesLettersDigitsAndSpacesUpToTheLimit) {
  EXPECT_EQ(field->contentType(), engine::ContentType::Custom);
  EXPECT_EQ(field->characterLimit(), 15);
  struct Case {
    const char* typed;
    const char* text;
  };
  // Refused characters vanish without a substitute: dropping the emoji leaves two spaces side by
  // side. Of the 18 characters in "0123456789abcdefgh" the first 15 stay, ten digits and a to e.
  const Case cases[] = {
      {"Ace Driver 7", "Ace Driver 7"},
      {"a_b-c.d!e@", "abcde"},
      {"Ёжик Гонщик", "Ёжик Гонщик"},
      {"Ünïcödé", "Ünïcödé"},
      {"速度の王 No.1", "速度の王 No1"},
      {"Ωμέγα-42", "Ωμέγα42"},
      {"سائق ٣!", "سائق ٣"},     // Arabic letters and an Arabic-Indic digit
      {"נהג_מהיר", "נהגמהיר"},
      {"รถ ๑๒", "รถ ๑๒"},        // Thai digits
      {"１２３ｘ", "１２３ｘ"},  // full-width digits and letter
      {"tab\there", "tabhere"},
      {"smile 😀 ok", "smile  ok"},
      {"0123456789abcdefgh", "0123456789abcde"},
      {"ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ", "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ"},  // characters, not bytes
  };
  for (const Case& c : cases) {
    field->setText("");
    field->activate();
    field->type(c.typed);
    // Ending the edit also runs Sanitize, so the expected text has passed both stages.
    field->deactivate();
    EXPECT_EQ(field->text(), c.text) << c.typed;
  }
}

TEST_F(NickNameInputFieldTest, EndingTheEditKeepsWordCharactersBlanksAndCyrillic) {
  struct Case {
    const char* in;
    const char* out;
  };
  // A tab stays here although typing drops it. Bytes that are not valid UTF-8 leave nothing, and a
  // combining accent stays with its letter.
  const Case cases[] = {
      {"plain", "plain"},       {"under_score", "under_score"}, {"a\tb c", "a\tb c"},
      {"d-a.s/h", "dash"},      {"Ёё Жж", "Ёё Жж"},            {"x😀y", "xy"},
      {"", ""},                 {"\xff\xfe", ""},                {"e\xcc\x81", "e\xcc\x81"},  // a combining accent
      {"速度、王！", "速度王"},  {"Ωμέγα_42", "Ωμέγα_42"},      {"سائق٣؟", "سائق٣"},
  };
  for (const Case& c : cases) EXPECT_EQ(NickNameInputField::Sanitize(c.in), c.out) << c.in;
}

TEST_F(NickNameInputFieldTest, TheButtonWaitsForAnythingButBlanks) {
  engine.runFrame();
  EXPECT_FALSE(button->interactable());
  field->setText("   ");
  engine.runFrame();
  EXPECT_FALSE(button->interactable());
  // Blanks around a letter do not matter; one visible character is enough to enable the button.
  field->setText(" a ");
  engine.runFrame();
  EXPECT_TRUE(button->interactable());
  field->setText("");
  engine.runFrame();
  EXPECT_FALSE(button->interactable());
}

}  // namespace
