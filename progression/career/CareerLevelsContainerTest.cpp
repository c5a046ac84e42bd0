#include "progression/career/CareerLevelsContainer.h"

#include <gtest/gtest.h>

#include "progression/career/CareerTestFixture.h"

namespace {

// The cup buttons in configuration order: by ListID, id 0 and unknown ids dropped, no gaps, a later
// button of an id replacing an earlier one.
TEST_F(CareerTest, SortByConfigPutsCupButtonsIntoTheCupsOrder) {
  addCup("CUP_1", 1, 1);
  addCup("CUP_2", 2, 1);
  addCup("CUP_3", 3, 1);
  addCup("TUTORIAL", 0, 1);
  makeConfig({levels});
  engine::ConstructionScope scope;
  auto& root = engine::GameObject::create("Cups");
  struct Case {
    const char* what;
    std::vector<int> ids;       // the buttons' CupIDs in the given order
    std::vector<int> expected;  // positions in the given order of the sorted buttons
  };
  const Case cases[] = {
      {"reversed", {3, 2, 1}, {2, 1, 0}},
      {"id 0 and an unknown id dropped", {0, 2, 9, 1}, {3, 1}},
      {"a gap leaves no empty place", {3, 1}, {1, 0}},
      {"a later button of an id wins", {1, 1, 2}, {1, 2}},
      {"none", {}, {}},
  };
  for (const Case& c : cases) {
    std::vector<CupIcon*> icons;
    for (int id : c.ids) icons.push_back(addIcon(root, id).icon);
    std::vector<CupIcon*> expected;
    for (int i : c.expected) expected.push_back(icons[static_cast<std::size_t>(i)]);
    EXPECT_EQ(CareerLevelsContainer::SortByConfig(icons), expected) << c.what;
  }
}

}  // namespace
