// The track settings popup in the real menu scene: a changed biome reaches the stored level file through
// the settings-only save, with no "level saved" panel.
#include <fstream>

#include "app/AppTestSupport.h"
#include "core/ui/MessagePanel.h"
#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/levels/LE_LevelDatabase_Default.h"
#include "editor/sharing/EditSettingsPopup.h"
#include "editor/sharing/SharedTrackTestData.h"
#include "engine/storage/Files.h"
#include "engine/ui/Graphic.h"

namespace {
// Takes one level through a settings-only save: the level file and its entry in the list of names
// are written by hand, the popup gets a LevelFile that matches them, and the result is read back
// through the level loader. The fixture adds nothing to AppTest.
class SharingMenuTest : public AppTest {};
}  // namespace

TEST_F(SharingMenuTest, AChangedBiomeReachesTheStoredFileFromTheMenu) {
  ASSERT_TRUE(bootOfflineToMenu());
  EditSettingsPopup* popup = EditSettingsPopup::Instance.get();
  ASSERT_TRUE(popup) << "the menu scene holds the track settings popup";

  const std::string folder = engine::DataFolders::writable();
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the popup works with the file.
  std::ofstream(folder + "/Hill.txt") << TrackReaderWriter::WriteTrack(
      SharedTrackText(BiomeType::Day, TrackType::Race, CarRatingLetter::B));
  std::ofstream(folder + "/_savedLevelFileNames.txt") << "Hill\n";
  LevelFile file;
  file.Name = "Hill";
  file.PathData = folder + "/Hill.txt";
  file.CustomTrackData = {BiomeType::Day, TrackType::Race};
  file.SafeCustomTrackData.CarRating = CarRatingLetter::B;
  popup->SetUp(file, nullptr);
  popup->ChangeBiomeType(1);
  bool written = false;
  // Only a save that reports success sets the flag; after a failed one the wait below runs out and
  // the test fails.
  popup->ApplySettings([&](bool ok) { written = ok; });
  ASSERT_TRUE(runUntil([&] { return written; }, 10));
  LevelBytes stored = ExampleGame_LoadSave::LoadCorName("Hill");
  ASSERT_TRUE(stored);
  auto custom = LE_LevelDatabase_Default::LoadCustomData(stored->first);
  ASSERT_TRUE(custom);
  EXPECT_EQ(custom->BiomeType, BiomeType::Night);
  // The rating was B before the save, so this shows that changing the biome leaves it alone.
  EXPECT_EQ(LE_LevelDatabase_Default::LoadSafeCustomData(stored->second).CarRating, CarRatingLetter::B);
  const std::string saved = MessagePanel::GetLabel_Message(MessagePanel::MessageType::LevelSaved).first;
  // Text and canvas are tested together: the text alone could be left from a closed panel, and an
  // open canvas could show another message.
  EXPECT_FALSE(MessagePanel::Instance->_labelText && MessagePanel::Instance->_labelText->text == saved &&
               MessagePanel::Instance->_canvas->enabled())
      << "no LevelSaved panel";
}
