#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"

using namespace engine;

namespace {
struct InputFieldTest : ::testing::Test {
  void SetUp() override { Log::setEcho(false); }
  void TearDown() override { Log::setEcho(true); }
  Engine engine;
  InputField& field = GameObject::create("Nickname").addComponent<InputField>();
};
}  // namespace

TEST_F(InputFieldTest, TypingHonoursLimitValidationAndEndsTheEdit) {
  field.setCharacterLimit(5);
  field.onValidateInput = [](const std::string&, int index, char32_t c) -> char32_t {
    return c == '!' ? 0 : c;  // refuse '!'
  };
  std::vector<std::string> changes, ends;
  field.onValueChanged().subscribe([&](const std::string& t) { changes.push_back(t); });
  field.onEndEdit().subscribe([&](const std::string& t) { ends.push_back(t); });
  EXPECT_TRUE(ui::typeText("Nickname", "ab!cdefg"));
  EXPECT_EQ(field.text(), "abcde");
  EXPECT_EQ(changes.size(), 5u);  // one per character that went in
  EXPECT_EQ(ends, (std::vector<std::string>{"abcde"}));
  EXPECT_FALSE(field.isFocused());
  field.deactivate();  // not focused: no second end-edit
  EXPECT_EQ(ends.size(), 1u);
}

TEST_F(InputFieldTest, LimitCountsCharactersNotBytes) {
  field.setCharacterLimit(3);
  ui::typeText("Nickname", "жёлтый", false);
  EXPECT_EQ(field.text(), "жёл");
  EXPECT_EQ(field.length(), 3);
  EXPECT_TRUE(field.isFocused());
  EXPECT_TRUE(field.backspace());
  EXPECT_EQ(field.text(), "жё");
  field.setText("\xff\xfe" "a");  // malformed bytes become replacement characters, not a crash
  EXPECT_EQ(field.length(), 3);
}

TEST_F(InputFieldTest, ContentTypesFilterCharacters) {
  struct Case { ContentType type; const char* typed; const char* want; };
  for (Case c : {Case{ContentType::IntegerNumber, "-12-3a4", "-1234"}, Case{ContentType::DecimalNumber, "1.2.5x", "1.25"},
                 Case{ContentType::Pin, "-42", "42"}, Case{ContentType::Alphanumeric, "Ab_1 ?", "Ab1"},
                 Case{ContentType::Name, " john  o'neil", "John O'neil"},
                 Case{ContentType::EmailAddress, "@me@x..y", "me@x.y"}, Case{ContentType::Standard, "a b!", "a b!"}}) {
    field.setContentType(c.type);
    field.setTextWithoutNotify("");
    field.type(c.typed);
    EXPECT_EQ(field.text(), c.want) << c.typed;
    field.setText(c.typed);  // the setter applies the same rules
    EXPECT_EQ(field.text(), c.want) << c.typed;
  }
}

TEST_F(InputFieldTest, EnterEndsASingleLineEditAndBreaksAMultiLineOne) {
  std::vector<std::string> ends;
  field.onEndEdit().subscribe([&](const std::string& t) { ends.push_back(t); });
  ui::typeText("Nickname", "go\nmore", false);
  EXPECT_EQ(field.text(), "go");
  EXPECT_EQ(ends, (std::vector<std::string>{"go"}));
  field.lineType = LineType::MultiLineNewline;
  field.setText("");
  ui::typeText("Nickname", "a\nb", false);
  EXPECT_EQ(field.text(), "a\nb");
  field.setInteractable(false);
  EXPECT_FALSE(ui::typeText("Nickname", "zzz"));  // focus refused; the text stays
  EXPECT_EQ(field.text(), "a\nb");
}

TEST(InputFieldTapTest, ATapOnTheFieldFocusesItUnlessItRefusesThePointer) {
  Log::setEcho(false);
  Engine engine;
  GameObject& canvas = GameObject::create("Canvas");
  canvas.addComponent<Canvas>();
  canvas.addComponent<GraphicRaycaster>();
  canvas.addComponent<RectTransform>();
  GameObject& o = GameObject::create("Nickname");
  o.transform().setParent(&canvas.transform());
  RectTransform& r = o.addComponent<RectTransform>();
  r.anchorMin = r.anchorMax = {0, 0};
  r.sizeDelta = {300, 80};
  r.anchoredPosition = {400, 400};
  o.addComponent<Image>();
  InputField& field = o.addComponent<InputField>();
  EXPECT_FALSE(field.isFocused());
  EXPECT_TRUE(ui::tap("Canvas/Nickname"));
  EXPECT_TRUE(field.isFocused());
  field.deactivate();
  field.setInteractable(false);
  ui::tap("Canvas/Nickname");
  EXPECT_FALSE(field.isFocused());
  Log::setEcho(true);
}
