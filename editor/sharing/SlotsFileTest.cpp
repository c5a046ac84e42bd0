/*
 * Checks the slot entry rules on literal strings first, then the same operations on a real file in
 * the test's data folder. The text cases need no fixture; the disk cases run in order on one file,
 * each building on what the step before left there.
 */
#include <gtest/gtest.h>

#include "core/startup/GameTestFixture.h"
#include "editor/sharing/SlotsFile.h"

TEST(SlotsFileTest, EntriesAreFoundAddedAndRemovedWhole) {
  struct FindCase {
    const char* text;
    const char* name;
    int slot;
  };
  // The last three rows have no usable entry: ",,," holds only empty pieces, "x" is no number, and
  // "Hill," is read as the slot text "Hill" with an empty name.
  for (const FindCase& c : std::vector<FindCase>{{"0=Hill,2=Loop,", "Loop", 2},
                                                 {"0=Hill,2=Loop,", "Hill", 0},
                                                 {"1=Hill,4=Hill,", "Hill", 4},  // the last entry
                                                 {"1=Big Hill,", "Hill", -1},
                                                 {"1=Hill,", "Hil", -1},
                                                 {"", "Hill", -1},
                                                 {",,,", "Hill", -1},
                                                 {"x=Hill,", "Hill", -1},
                                                 {"Hill,", "Hill", -1}}) {
    EXPECT_EQ(SlotsFile::Find(c.text, c.name), c.slot) << c.text << " / " << c.name;
  }
  EXPECT_EQ(SlotsFile::Append("", 0, "Hill"), "0=Hill,");
  EXPECT_EQ(SlotsFile::Append("0=Hill,", 2, "Loop"), "0=Hill,2=Loop,");
  EXPECT_EQ(SlotsFile::Append("0=Hill,2=Loop,", 0, "Hill"), std::nullopt) << "no second entry";
  // "10=Hill," contains the characters "0=Hill,", so a plain search would wrongly refuse slot 0.
  EXPECT_EQ(SlotsFile::Append("10=Hill,", 0, "Hill"), "10=Hill,0=Hill,") << "not a substring test";
  EXPECT_EQ(SlotsFile::Append("0=Hill,2=Loop", 3, "Lake"), "0=Hill,2=Loop,3=Lake,") << "a last entry without its \",\"";
  EXPECT_EQ(SlotsFile::Remove("0=Hill,2=Loop,", 0, "Hill"), "2=Loop,") << "one of two removed";
  // The rest is built anew piece by piece, which gives "0=Hill" its "," back.
  EXPECT_EQ(SlotsFile::Remove("0=Hill,2=Loop", 2, "Loop"), "0=Hill,");
  EXPECT_EQ(SlotsFile::Remove("0=Hill,", 1, "Hill"), std::nullopt);
  EXPECT_EQ(SlotsFile::Remove("", 0, "Hill"), std::nullopt);
}

class SlotsFileOnDiskTest : public GameTest {};

TEST_F(SlotsFileOnDiskTest, MissingFileReadsEmptyAndIsMadeOnAppend) {
  EXPECT_EQ(SlotsFile::FindInFile("Hill"), -1);
  // Nothing to remove means nothing to write, so the file must still be missing afterwards.
  EXPECT_FALSE(SlotsFile::RemoveFromFile(0, "Hill"));
  EXPECT_FALSE(std::filesystem::exists(dataPath("slots.txt")));
  EXPECT_TRUE(SlotsFile::AppendToFile(0, "Hill"));
  // False because the entry is already there; the text compared below shows it only once.
  EXPECT_FALSE(SlotsFile::AppendToFile(0, "Hill"));
  EXPECT_TRUE(SlotsFile::AppendToFile(2, "Loop"));
  EXPECT_EQ(engine::readTextFile(dataPath("slots.txt")), "0=Hill,2=Loop,");
  EXPECT_EQ(SlotsFile::FindInFile("Loop"), 2);
  EXPECT_TRUE(SlotsFile::RemoveFromFile(0, "Hill"));
  EXPECT_EQ(engine::readTextFile(dataPath("slots.txt")), "2=Loop,");
}
