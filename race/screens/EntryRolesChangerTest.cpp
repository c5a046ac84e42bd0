/*
 * Checks how rows are filled by role and by run data, then the delta formatter on its own. The
 * fixture supplies fresh rows, a config with known cars and colours, the key-value store and a
 * list of caught warnings. The tables of cases pair an input with the text, colour and visible
 * marks it must give, and the drift tests switch the track type on the bus or on a level, because
 * the meaning of a record depends on it.
 */
#include "race/screens/EntryRolesChanger.h"

#include "core/config/LocalLevelsContainer.h"
#include "race/screens/DeltaRaceFormatter.h"
#include "race/screens/ScreensTestFixture.h"

namespace {

class EntryRolesChangerTest : public ScreensTest {
 protected:
  PlayerFinishItem& finishRow() { return row<PlayerFinishItem>(ResultRows::kPlayerFinishItem); }
  HUDPlayerItem& hudRow() { return row<HUDPlayerItem>(ResultRows::kHUDPlayerItem); }
  // Looks at the parent of the delta text, the object that EntryRolesChanger switches.
  static bool badgeShown(PlayerFinishItem& r) {
    return r.deltaTimeText->gameObject().transform().parent()->gameObject().activeSelf();
  }
};

TEST_F(EntryRolesChangerTest, RolesNameTheRowAndShowTheirMarks) {
  // Stored before the rows are filled, since the name of the Current role is read from the store
  // at that moment.
  store().setString("nickname", "Ace");
  struct Case {
    EntryRole role;
    const char* name;
    bool medal, current, record;
  } cases[] = {
      {EntryRole::Gold, "gold_medal", true, false, false},
      {EntryRole::Silver, "silver_medal", true, false, false},
      {EntryRole::Bronze, "bronze_medal", true, false, false},
      {EntryRole::Record, "personal_record", false, false, true},
      {EntryRole::Current, "Ace", false, true, false},
      {EntryRole::Player, "Rival", false, false, false},
  };
  // A fresh row for each case matters, because backgrounds are switched on but never off again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerFinishItem& r = finishRow();
    // Index 2 must show as place 3. "Rival" is passed for every role, yet only Player may show it.
    EntryRolesChanger::ApplyEntryRole(r, c.role, 2, "Rival");
    EXPECT_EQ(r.placeText->text, "3");
    EXPECT_EQ(r.playerNameText->text, c.name);
    EXPECT_EQ(r.medalIcon->gameObject().activeSelf(), c.medal);
    EXPECT_EQ(r.backgroundCurrentTime[0]->gameObject().activeSelf(), c.current);
    EXPECT_EQ(r.backgroundPersonalRecord[0]->gameObject().activeSelf(), c.record);
    HUDPlayerItem& h = hudRow();
    EntryRolesChanger::ApplyEntryRole(h, c.role, 0, "Rival");
    EXPECT_EQ(h.playerNameText->text, c.name) << "standings rows name alike";
    EXPECT_EQ(h.placeText->text, "1");
  }
  PlayerFinishItem& gold = finishRow();
  EntryRolesChanger::ApplyEntryRole(gold, EntryRole::Gold, 0, "");
  ASSERT_TRUE(gold.medalIcon->sprite());
  // Textures are compared rather than sprites, since each filled row gets a newly created sprite.
  EXPECT_EQ(gold.medalIcon->sprite()->texture(), ui->GoldIcon.texture2D());
}

TEST_F(EntryRolesChangerTest, WithoutANicknameOnlyTheStandingsSayPlayer) {
  PlayerFinishItem& finish = finishRow();
  EntryRolesChanger::ApplyEntryRole(finish, EntryRole::Current, 0, "ignored");
  // The finish row leaves the name empty, while the standings row below puts kNoNickname in its
  // place; the passed name is used by neither.
  EXPECT_EQ(finish.playerNameText->text, "");
  HUDPlayerItem& hud = hudRow();
  EntryRolesChanger::ApplyEntryRole(hud, EntryRole::Current, 0, "ignored");
  EXPECT_EQ(hud.playerNameText->text, "PLAYER");
}

TEST_F(EntryRolesChangerTest, RaceRowsShowTimeCarAndSignedDelta) {
  // The records are quarters of a second, which floats hold exactly, so the differences are
  // exactly 1.5 and -1.25 and the texts cannot shift by a hundredth.
  const TrackSaveRun top = run(61.25f);
  struct Case {
    float record;
    const char* delta;  // nullptr: no badge
    engine::Color color;
  } cases[] = {
      {62.75f, "+00:01:50", kSlower},
      {60.0f, "-00:01:25", kFaster},
      {61.25f, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    PlayerFinishItem& r = finishRow();
    // Car 1 is the entry whose name, class, colour and icon are expected below.
    TrackSaveRun shown = run(c.record, EntryRole::Player, 1);
    shown.CarRating = 212;
    EntryRolesChanger::ApplyEntryData(r, shown, top, true);
    // The expected text comes from the same timeText helper, so this checks the choice of format,
    // not the digits.
    EXPECT_EQ(r.timeText->text, engine::text::timeText(c.record));
    EXPECT_EQ(r.carNameText->text, "Arrow");
    EXPECT_EQ(r.carClassText->text, "A");
    EXPECT_EQ(r.carRatingText->text, "212");
    EXPECT_EQ(r.carClassColors[0]->color, kClassA);
    EXPECT_EQ(r.carIcon->sprite()->texture(), cars->Cars[1].Icon.texture2D());
    EXPECT_EQ(badgeShown(r), c.delta != nullptr);
    if (c.delta) {
      EXPECT_EQ(r.deltaTimeText->text, c.delta);
      EXPECT_EQ(r.deltaTimeText->color, c.color);
    }
  }
  PlayerFinishItem& noDelta = finishRow();
  // 70 against 61.25 would give a delta, so the hidden badge shows that the flag alone decides.
  EntryRolesChanger::ApplyEntryData(noDelta, run(70), top, false);
  EXPECT_FALSE(badgeShown(noDelta)) << "no delta asked";
}

TEST_F(EntryRolesChangerTest, DriftRowsShowPointsBelowTheTop) {
  // Set on the bus because this overload of ApplyEntryData takes the track type from there.
  track().CustomData.TrackType = TrackType::Drift;
  PlayerFinishItem& r = finishRow();
  EntryRolesChanger::ApplyEntryData(r, run(880), run(1000), true);
  EXPECT_EQ(r.timeText->text, "880");
  EXPECT_EQ(r.deltaTimeText->text, "-120");
  EXPECT_EQ(r.deltaTimeText->color, kSlower);
  EXPECT_TRUE(badgeShown(r));
}

TEST_F(EntryRolesChangerTest, ARunWithAnUnknownCarGetsAPlaceholderLook) {
  PlayerFinishItem& r = finishRow();
  // Filled with a known car first, so the empty fields below prove that old contents are
  // overwritten.
  EntryRolesChanger::ApplyEntryData(r, run(50, EntryRole::Player, 1), run(50), false);
  // One ID past the end of the list and one below zero.
  for (int id : {7, -1}) {
    warnings.clear();
    EntryRolesChanger::ApplyEntryData(r, run(50, EntryRole::Player, id), run(50), false);
    EXPECT_FALSE(r.carIcon->sprite());
    EXPECT_EQ(r.carNameText->text, "");
    EXPECT_EQ(r.carClassText->text, "");
    EXPECT_EQ(r.carClassColors[0]->color, kClassC);
    // Warnings are cleared for each ID, so this means exactly one per filled row.
    EXPECT_EQ(warnings.size(), 1u);
  }
}

TEST_F(EntryRolesChangerTest, LevelRowsTakeTheTrackTypeFromTheLevel) {
  LocalLevel drift;
  drift.TrackType = TrackType::Drift;
  PlayerFinishItem& r = finishRow();
  EntryRolesChanger::ApplyEntryData(r, run(1234.5f), drift);
  // Read as a race time, 1234.5 s would have shown as "20:34:50".
  EXPECT_EQ(r.timeText->text, "1234.5") << "the bus says race, the level drift";
  // A level left at its defaults counts as a race: 65.5 s is 1 min 5.5 s.
  LocalLevel race;
  EntryRolesChanger::ApplyEntryData(r, run(65.5f), race);
  EXPECT_EQ(r.timeText->text, "01:05:50");
}

TEST_F(EntryRolesChangerTest, LocalizeRenamesOnlyMedalsAndRecord) {
  engine::Text text("Ace");
  // Current has no localized key, so the player's own name survives a language change.
  EntryRolesChanger::LocalizeItem(&text, EntryRole::Current);
  EXPECT_EQ(text.text, "Ace");
  EntryRolesChanger::LocalizeItem(&text, EntryRole::Silver);
  EXPECT_EQ(text.text, "silver_medal");
}

TEST(DeltaRaceFormatterTest, SignColourAndZeroText) {
  const engine::Color faster{0, 1, 0, 1}, slower{1, 0, 0, 1}, white = engine::Color::white();
  // The first case covers a delta equal to the time; the others cover both signs, a value that
  // rounds to nothing, both directions of a tie, and the carry into minutes, where 75.5 s becomes
  // 1:15:50.
  struct Case {
    float time, delta;
    const char* text;
    engine::Color color;
  } cases[] = {
      {12.34f, 12.34f, "zero", white},       // no reference run: the delta is the time itself
      {30.0f, 1.5f, "+00:01:50", slower},
      {30.0f, -1.5f, "-00:01:50", faster},
      {30.0f, 0.004f, "00:00:00", white},    // rounds to 0
      {30.0f, 0.125f, "+00:00:12", slower},  // halves to even
      {30.0f, 0.375f, "+00:00:38", slower},
      {90.0f, 75.5f, "+01:15:50", slower},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::Text label;
    DeltaRaceFormatter::FormatDelta(&label, c.time, c.delta, "zero", faster, slower);
    EXPECT_EQ(label.text, c.text);
    EXPECT_EQ(label.color, c.color);
  }
}

}  // namespace
