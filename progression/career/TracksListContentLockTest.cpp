/*
 * Runs the lock component together with the real medal calculator on one cup list. `build` makes
 * the icons in config order, `countAndLock` starts the count and waits for the locks, and the
 * tests then compare buttons, locks, texts and bars. The last test takes these steps apart to keep
 * the list hidden while the medals are counted.
 */
#include "progression/career/TracksListContentLock.h"

#include <gtest/gtest.h>

#include "core/localization/LocalizeUtils.h"
#include "engine/scene/Scene.h"
#include "progression/career/CareerCompletitionCalculator.h"
#include "progression/career/CareerTestFixture.h"

namespace {

class CupLocksTest : public CareerTest {
 protected:
  void SetUp() override {
    CareerTest::SetUp();
    LocalizeUtils::load("key;text\nneed_medals;Need {0} more medals\n", false);
  }
  // Cups needing 0, 30 and 120 medals of the whole career; locked cups start locked, as the scene has them.
  void build(bool listActive = true) {
    makeConfig({levels});
    engine::ConstructionScope scope;
    list = &engine::GameObject::create("CupList");
    calculator = &list->addComponent<CareerCompletitionCalculator>();
    locks = &list->addComponent<TracksListContentLock>();
    for (const LevelsList& cup : levels->LevelsLists) {
      // Lists with id 0, such as the tutorial, get no icon, so `icons[k]` is the k-th career cup
      // and not the k-th list.
      if (cup.ListID == 0) continue;
      Icon icon = addIcon(*list, cup.ListID);
      // Buttons start disabled, so a working one proves that the component opened the cup.
      icon.button->setInteractable(false);
      icons.push_back(icon);
    }
    // The count runs on an object of its own, which stays active when the cup list is hidden.
    host = &engine::GameObject::create("Starter").addComponent<Host>();
    list->setActive(listActive);
  }
  void countAndLock() {
    engine.runFrame();
    calculator->Init(*host);
    ASSERT_TRUE(engine.runUntil([&] { return locks->InfoLoaded(); }, 500));
  }
  // Looks at the bar's children, because a lock hides those and leaves the bar object itself
  // alone.
  bool barShown(const Icon& icon) const {
    for (engine::Transform* child : icon.bar->transform().children())
      if (child->gameObject().activeSelf()) return true;
    return false;
  }
  engine::GameObject* list = nullptr;
  CareerCompletitionCalculator* calculator = nullptr;
  TracksListContentLock* locks = nullptr;
  Host* host = nullptr;
  std::vector<Icon> icons;
};

TEST_F(CupLocksTest, CupsOpenAtTheirMedalsOfTheWholeCareer) {
  addCup("CUP_1", 1, 9, 0);
  addCup("CUP_2", 2, 3, 30);
  addCup("CUP_3", 3, 3, 120);
  // Placed between the cups on purpose: if it took part in the pairing, CUP_4's icon would get the
  // wrong cup's number.
  addCup("TUTORIAL", 0, 1);
  addCup("CUP_4", 4, 1, 25);
  bests(1, {3, 3, 3, 3, 3, 3, 3, 1, 0});  // 22
  bests(2, {3});                          // 3 more: 25 held
  build();
  countAndLock();
  struct Row {
    const char* cup;
    bool open;
    const char* text;
  };
  // 25 medals over both cups are held against each cup's need, so 30 leaves 5 missing, 120 leaves
  // 95, and CUP_4 opens at exactly 25 although no medal was won in it.
  const Row rows[] = {
      {"CUP_1 needs nothing", true, ""},
      {"CUP_2 needs 30 with 25 held", false, "Need 5 more medals"},
      {"CUP_3 needs 120 with 25 held", false, "Need 95 more medals"},
      {"CUP_4 needs 25: reached", true, ""},
  };
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(icons[k].button->interactable(), rows[k].open) << rows[k].cup;
    EXPECT_EQ(icons[k].lock->activeSelf(), !rows[k].open) << rows[k].cup;
    EXPECT_EQ(icons[k].lockText->text, rows[k].text) << rows[k].cup;
    EXPECT_EQ(barShown(icons[k]), rows[k].open) << rows[k].cup << ": a locked cup hides its bar";
  }
}

TEST_F(CupLocksTest, LockTextsFollowALanguageSwitchWithTheSameNumber) {
  addCup("CUP_1", 1, 5, 0);
  addCup("CUP_2", 2, 1, 120);
  bests(1, {3, 3, 3, 3, 3});  // 15 held
  build();
  countAndLock();
  // 120 needed less 15 held.
  EXPECT_EQ(icons[1].lockText->text, "Need 105 more medals");
  icons[0].lockText->text = "Locked";  // an open cup's text without a digit stays as it is
  LocalizeUtils::load("key;text\nneed_medals;Il manque {0} médailles\n", false);
  // Loading the new table leaves the shown texts alone; the message makes the component format
  // them again, with 105 taken from the old text.
  engine::broadcastMessage("OnLocalize");
  EXPECT_EQ(icons[1].lockText->text, "Il manque 105 médailles");
  EXPECT_EQ(icons[0].lockText->text, "Locked");
  LocalizeUtils::load("key;text\nneed_medals;Ещё {0}\n", false);
  // No message is sent this time, so the new wording can only come from `onEnable`.
  list->setActive(false);
  list->setActive(true);  // enabling formats again too
  EXPECT_EQ(icons[1].lockText->text, "Ещё 105");
}

TEST_F(CupLocksTest, AHiddenCupListSetsItsLocksWhenFirstShown) {
  addCup("CUP_1", 1, 1, 0);
  addCup("CUP_2", 2, 1, 3);
  bests(1, {2});
  build(false);
  engine.runFrame();
  calculator->Init(*host);
  ASSERT_TRUE(engine.runUntil([&] { return calculator->GainedMedalsAmountLoaded; }, 500)) << "counted on the host";
  // The medals are ready, but the component has not started on the hidden list, so its locks are
  // still unset.
  EXPECT_FALSE(locks->InfoLoaded());
  list->setActive(true);
  // The short limit is enough because the count is already done when the list appears; 3 needed
  // less 2 held leaves 1.
  ASSERT_TRUE(engine.runUntil([&] { return locks->InfoLoaded(); }, 5));
  EXPECT_EQ(icons[1].lockText->text, "Need 1 more medals");
}

}  // namespace
