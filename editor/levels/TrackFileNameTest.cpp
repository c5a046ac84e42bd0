/*
 * Checks IsSafe against a table of good and bad names, then how Make joins its parts and refuses.
 */
#include "editor/levels/TrackFileName.h"

#include <gtest/gtest.h>

TEST(TrackFileNameTest, RefusesNamesThatLeaveTheFolderOrHitOwnFiles) {
  struct Case {
    const char* name;
    bool safe;
  };
  // "slots2" shows that own file names are matched whole, and "a.b" beside "a..b" that a single
  // dot is fine.
  for (Case c : {Case{"My Track 1", true}, Case{"Трасса", true}, Case{"a.b", true}, Case{"", false},
                 Case{"../slots", false}, Case{"x/y", false}, Case{"x\\y", false}, Case{"..", false},
                 Case{"a..b", false}, Case{"tab\there", false}, Case{"nl\n", false}, Case{"slots", false},
                 Case{"SLOTS", false}, Case{"_savedLevelFileNames", false}, Case{"slots2", true}, Case{"a,b", false}, Case{"a=b", false}}) {
    EXPECT_EQ(TrackFileName::IsSafe(c.name), c.safe) << c.name;
  }
  EXPECT_EQ(TrackFileName::Make("Loop", ".txt").value(), "Loop.txt");
  EXPECT_EQ(TrackFileName::Make("Loop", ".json", "E_").value(), "E_Loop.json");
  EXPECT_FALSE(TrackFileName::Make("../etc/passwd", ".txt").has_value());
}
