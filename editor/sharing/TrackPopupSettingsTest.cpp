// The track list's mode buttons, the new-track popup's arrows, name filters and create gate, and the
// test drive from the menu.
#include "editor/sharing/TrackPopupSettings.h"

#include <fstream>

#include "core/services/ServicesTestFixture.h"
#include "core/ui/MessagePanel.h"
#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/levels/LE_LevelFileNode.h"
#include "editor/sharing/EditorLevelsLoader.h"
#include "editor/sharing/SharedTrackTestData.h"
#include "editor/sharing/SharingLayout.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "race/run/TrackDataBus.h"

namespace {

using engine::GameObject;

class TrackListTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    TrackDataBus::Instance().Clear();
    cars = SharedTrackTestCars();
    makeConfig({cars});
    {
      engine::ConstructionScope scope;
      panel = &MessagePanel::Create(GameObject::create("MessagePanel"));
    }
    auto& section = GameObject::create("Editor");
    auto& ui = GameObject::create("UI");
    auto& systems = GameObject::create("Systems");
    o = SharingLayout::Build(section, ui, systems);
    o.newTrack->Init(*o.newTrack);
    engine.runFrame();
  }
  std::string shownPanel() const { return panel->_labelText ? panel->_labelText->text : ""; }
  std::string panelOf(MessagePanel::MessageType type) const { return MessagePanel::GetLabel_Message(type).first; }
  bool chosenLook(int button) {
    auto& children = o.list->_modesButtons[static_cast<std::size_t>(button)]->gameObject().transform().children();
    return children[0]->gameObject().activeSelf() && !children[1]->gameObject().activeSelf();
  }

  std::shared_ptr<CarsContainer> cars;
  MessagePanel* panel = nullptr;
  SharingLayout::Objects o;
};

}  // namespace

TEST_F(TrackListTest, ModeButtonsSetTheModeThenListTheTracksOfIt) {
  const std::string level =
      TrackReaderWriter::WriteTrack(SharedTrackText(BiomeType::Day, TrackType::Race, CarRatingLetter::B));
  const std::string drift =
      TrackReaderWriter::WriteTrack(SharedTrackText(BiomeType::Night, TrackType::Drift, CarRatingLetter::A));
  std::ofstream(dataPath("Hill.txt")) << level;
  std::ofstream(dataPath("Slide.txt")) << drift;
  std::ofstream(dataPath("_savedLevelFileNames.txt")) << "Hill\nSlide\n";
  EXPECT_TRUE(chosenLook(0)) << "all tracks when the list starts";
  EXPECT_EQ(o.list->SelectedTrackModeForMenuIcons, TrackType::All);

  struct Case {
    int button;
    TrackType mode;
    std::vector<std::string> shown;
  };
  for (const Case& c : std::vector<Case>{{1, TrackType::Drift, {"Slide"}},
                                         {2, TrackType::Race, {"Hill"}},
                                         {0, TrackType::All, {"Hill", "Slide"}}}) {
    o.list->_modesButtons[static_cast<std::size_t>(c.button)]->onClick().invoke();
    EXPECT_EQ(o.list->SelectedTrackModeForMenuIcons, c.mode);
    for (int b = 0; b < 3; ++b) EXPECT_EQ(chosenLook(b), b == c.button) << c.button;
    engine.runFrames(5);
    EXPECT_EQ(o.list->_shownNames, c.shown) << c.button;
    EXPECT_EQ(engine::findObjectsOfType<LE_LevelFileNode>().size(), c.shown.size()) << "the old entries went";
  }
  o.list->CleanList();
  engine.runFrame();
  EXPECT_TRUE(engine::findObjectsOfType<LE_LevelFileNode>().empty());
}

TEST_F(TrackListTest, ArrowsStepAndWrap) {
  TrackPopupSettings& p = *o.newTrack;
  EXPECT_EQ(p._trackTypeText->text, "Race");
  p.ChangeTrackType(-1);
  EXPECT_EQ(p._trackTypeText->text, "Drift");
  p.ChangeTrackType(1);
  EXPECT_EQ(p._trackTypeText->text, "Race");
  p.ChangeTrackType(1);
  EXPECT_EQ(p._trackTypeText->text, "Drift") << "All is never offered";
  for (const char* expected : {"S", "X", "ALL", "C", "B", "A"}) {
    p.ChangeCarRating(1);
    EXPECT_EQ(p._carRatingText->text, expected);
  }
  p.ChangeCarRating(0);
  EXPECT_EQ(p._carRatingText->text, "B") << "anything below 1 steps back";
  p.ChangeBiomeType(1);
  EXPECT_EQ(p._biomeTypeText->text, "Night");
  p.ChangeBiomeType(1);
  EXPECT_EQ(p._biomeTypeText->text, "Day");
}

TEST_F(TrackListTest, NameFiltersClassifyCodePoints) {
  for (char32_t c : {U'a', U'Ж', U'ё', U'漢', U'7', U' ', U'ß'}) EXPECT_EQ(MapNameInputField::ValidateInput("", 0, c), c);
  for (char32_t c : {U'-', U'!', U'\t', U',', U'=', U'/'}) EXPECT_EQ(MapNameInputField::ValidateInput("", 0, c), 0u);
  struct Case {
    const char* in;
    const char* out;
  };
  for (Case c : {Case{"Big Hill", "Big Hill"}, Case{"Трасса_2", "Трасса_2"}, Case{"a-b!c", "abc"},
                 Case{"tab\there\nline", "tabhereline"}, Case{"x,y=z", "xyz"}, Case{"../up", "up"},
                 Case{"日本 道", "日本 道"}}) {
    EXPECT_EQ(MapNameInputField::ValidateFinalInput(c.in), c.out) << c.in;
  }
  o.newTrack->SwitchPopup(true);
  engine.runFrame();
  auto& field = *o.newTrack->_inputName;
  field.setText("abcdefghijklmnopq");
  EXPECT_EQ(field.text(), "abcdefghijklmno") << "15 characters";

  struct Gate {
    const char* text;
    bool allowEmpty;
    bool valid;
  };
  for (Gate g : {Gate{"", true, true}, Gate{"Hill2", true, true}, Gate{"Big Hill", true, false},
                 Gate{"Трасса", true, true}, Gate{"", false, false}, Gate{"Big Hill", false, true},
                 Gate{"Hill ", false, false}, Gate{"日本a", false, true}, Gate{"a日本", false, false}}) {
    EXPECT_EQ(CreationBlockedByInput::IsValid(g.text, g.allowEmpty), g.valid) << g.text << " " << g.allowEmpty;
  }
  field.setText("Hill ");
  engine.runFrame();
  EXPECT_FALSE(o.createButton->interactable());
  field.setText("Hill");
  engine.runFrame();
  EXPECT_TRUE(o.createButton->interactable());
}

TEST_F(TrackListTest, ANewTrackNeedsAFreeFileName) {
  std::ofstream(dataPath("Hill.txt")) << "stored";
  auto& field = *o.newTrack->_inputName;
  for (const char* name : {"   ", "Hill", "slots"}) {
    panel->Close();
    field.setText(name);
    o.newTrack->CreateTrack();
    EXPECT_EQ(shownPanel(), panelOf(MessagePanel::MessageType::GiveNameToTrack)) << name;
    EXPECT_EQ(TrackDataBus::Instance().Data.TrackName, "") << name;
  }
  field.setText("Lo");
  o.newTrack->ChangeCarRating(1);
  o.newTrack->CreateTrack();
  const TrackData& run = TrackDataBus::Instance().Data;
  EXPECT_EQ(run.TrackName, "Lo");
  EXPECT_EQ(run.CustomData.BiomeType, BiomeType::Day);
  EXPECT_EQ(run.CustomData.TrackType, TrackType::Race);
  EXPECT_EQ(run.SafeCustomData.CarRating, CarRatingLetter::S);
}

TEST_F(TrackListTest, TestDriveWithoutACarOfTheClassStartsNothing) {
  cars->Cars.erase(cars->Cars.begin() + 3);  // no S car
  TrackDataBus::Instance().Data.TrackLoaderCaller = TrackLoaderCaller::CustomTracks;
  o.list->LoadTrackFromMenu("Track_day", CarRatingLetter::S);
  EXPECT_EQ(shownPanel(), panelOf(MessagePanel::MessageType::NoCarOfThisClass));
  EXPECT_EQ(TrackDataBus::Instance().Data.TrackLoaderCaller, TrackLoaderCaller::CustomTracks);
  o.list->LoadTrackFromMenu("Track_day", CarRatingLetter::B);
  EXPECT_EQ(TrackDataBus::Instance().Data.TrackLoaderCaller, TrackLoaderCaller::Menu);
  EXPECT_EQ(TrackDataBus::Instance().Data.CarBus.Name, "CarB");
}
