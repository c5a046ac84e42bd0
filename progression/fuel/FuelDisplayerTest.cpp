/*
 * Enables a displayer on labels of different shapes with 5 in the tank and compares the text it
 * leaves.
 */
#include "progression/fuel/FuelDisplayer.h"

#include "core/startup/GameTestFixture.h"
#include "engine/ui/Graphic.h"

namespace {

class FuelDisplayerTest : public GameTest {};

TEST_F(FuelDisplayerTest, EveryNumberOfTheLabelBecomesTheTank) {
  struct Case {
    const char* label;
    const char* shown;
  };
  // A slash or a word splits numbers, so each is replaced on its own; labels without digits, the
  // empty one included, stay unchanged.
  const Case cases[] = {{"12", "5"}, {"5/20", "5/5"}, {"Fuel: 20 of 20!", "Fuel: 5 of 5!"}, {"no number", "no number"}, {"", ""}};
  store().setInt("fuel_amount", 5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    engine::Text* text = nullptr;
    {
      engine::ConstructionScope scope;  // the label's text is there before the displayer is enabled
      auto& go = engine::GameObject::create("Label");
      text = &go.addComponent<engine::Text>(c.label);
      go.addComponent<FuelDisplayer>();
    }
    EXPECT_EQ(text->text, c.shown);
  }
}

}  // namespace
