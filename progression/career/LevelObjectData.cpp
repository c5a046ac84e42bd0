/*
 * Fills a level tile and passes its data on when it is clicked. Init sets the texts, lock and
 * colours at once, then starts routines for what is read from files: ShowMedals compares the best
 * run with the medal runs, and ShowPicture looks for the map picture. ShowMedals leaves its count
 * in the tile, where Click uses it together with the cup's count that Init stored.
 */
#include "progression/career/LevelObjectData.h"

#include "core/config/ConfigContainer.h"
#include "core/localization/Localize.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/base/Text.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "progression/career/CareerCompletitionCalculator.h"
#include "progression/career/CareerWidgets.h"
#include "progression/career/LocalLevelPopup.h"
#include "race/records/MedalCalculator.h"
#include "race/records/SaveLoadSystem.h"
#include "race/run/TrackDataBus.h"
#include "race/screens/TrackPicture.h"

std::string LevelObjectData::RecordValue(float record, TrackType type) {
  // Zero stands for no run, so this test comes before the formatting by type.
  if (record == 0) return "--:--:--";
  if (type == TrackType::Race) return engine::text::timeText(record);
  // A drift score of 1234.125 lies exactly halfway and is rounded to 1234.12, the even neighbour.
  return engine::text::toString(engine::math::roundHalfEven(static_cast<double>(record), 2));
}

void LevelObjectData::Init(const LocalLevel& level, const LevelsList& cup, engine::Ptr<LocalLevelPopup> popup,
                           std::function<void()> onClick) {
  // Stored before any routine starts, because ShowMedals reads the track type from this copy.
  _thisLevel = level;
  _thisTracksList = cup;
  _localLevelPopup = std::move(popup);
  const auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  // Entry 0 is the level file, which gives the name and picture; entry 1 is the medal file. Both
  // are null without a config.
  _thisLevelFiles = levels ? levels->GetTrackFiles(level.TrackID) : std::array<const TextRef*, 2>{};
  const TextRef* levelFile = _thisLevelFiles[0];
  if (!levelFile) engine::Log::warning("LevelObjectData: no level file for track " + std::to_string(level.TrackID));
  if (auto* name = _levelName.get()) name->text = levelFile ? levelFile->name() : std::string();

  _onClick = std::move(onClick);
  if (auto* button = _button.get()) button->onClick().subscribe(*this, [this] { Click(); });

  // The lock: the cup's medals against the level's need.
  const CareerCompletitionCalculator* calculator = CareerCompletitionCalculator::Instance.get();
  const int* inCup = calculator ? calculator->LevelsListGainedMedals.findByName(cup.Name) : nullptr;
  // No calculator or no entry for the cup counts as 0 medals, which keeps a level with a positive
  // need locked.
  _medalGainedAmountInThisList = inCup ? *inCup : 0;
  engine::GameObject* record = _recordObject.get();
  // A need of 0 is open whatever the count. With a need of 5 and 3 medals in the cup, the text
  // gets the missing 2.
  if (level.NeededMedals != 0 && _medalGainedAmountInThisList < level.NeededMedals) {
    if (auto* text = _lockText.get())
      text->text = Localize::Format("need_medals", level.NeededMedals - _medalGainedAmountInThisList);
    if (record) record->setActive(false);
  } else {
    CareerWidgets::SetActive(_lockImage, false);
    if (auto* button = _button.get()) button->setInteractable(true);
    if (record) record->setActive(true);
  }

  CareerWidgets::ShowTrackType(_trackTypeIcon.get(), _trackTypeColors, level.TrackType, {0, 1, 2});

  if (auto* text = _trackClassText.get()) text->text = ToString(level.CarRating);
  CareerWidgets::TintByClass(_levelClassColors, level.CarRating);
  // The category badge takes the place of the class letter, whose text and tint are set above in
  // either case.
  if (level.CarCategory != CarClass::ALL) {
    CareerWidgets::SetActive(_classGO, false);
    CareerWidgets::SetActive(_ctgGO, true);
    if (auto* text = _ctgText.get()) text->text = ToString(level.CarCategory);
  }

  const std::optional<TrackSaveRun> best = SaveLoadSystem::GetTrackSavedRunByLevelName(std::to_string(level.TrackID));
  // A missing run becomes 0, which shows as dashes and also keeps ShowMedals from starting.
  const float bestRecord = best ? best->Record : 0;
  engine::Text* recordText = record ? record->getComponentInChildren<engine::Text>(true) : nullptr;
  if (recordText) recordText->text = Localize::Format("record:", RecordValue(bestRecord, level.TrackType));
  if (bestRecord != 0 && _thisLevelFiles[1])
    startRoutine(ShowMedals(this, _thisLevelFiles[1]->name(), bestRecord), "ShowMedals");

  if (levelFile) startRoutine(ShowPicture(this, levelFile->name(), "jpg"), "ShowPicture");
}

// The strings are taken by value so that the routine owns them across its suspensions, after the
// caller's temporaries are gone.
engine::Routine LevelObjectData::ShowMedals(LevelObjectData* self, std::string medalFile, float record) {
  std::optional<std::array<TrackSaveRun, 3>> runs;
  // The callback writes into a local of this routine, which stays alive while the routine is
  // suspended here.
  co_await SaveLoadSystem::GetMedalsRequirmentsFromName(
      medalFile, [&runs](std::array<TrackSaveRun, 3> medals) { runs = std::move(medals); });
  if (!runs) co_return;  // no medal runs: the medals stay off
  const int count = MedalCalculator::GainedMedalAmount(*runs, record, self->_thisLevel.TrackType);
  self->_medalGainedAmountInLevel = count;
  // The count is bounded by the images present: 2 medals enable images 0 and 1, and a shorter list
  // just shows fewer.
  for (int i = 0; i < count && i < static_cast<int>(self->_medals.size()); ++i)
    if (engine::Image* medal = self->_medals[static_cast<std::size_t>(i)].get()) medal->setEnabled(true);
  if (count == 3) CareerWidgets::SetActive(self->_completeHightlight, true);
}

engine::Routine LevelObjectData::ShowPicture(LevelObjectData* self, std::string trackName, std::string format) {
  co_await engine::nextFrame();  // a file request completes on a later frame
  engine::RawImage* icon = self->_icon.get();
  if (!icon) co_return;
  if (std::shared_ptr<engine::Texture2D> texture = TrackPicture::Read(trackName, format)) {
    icon->transform().setLocalRotation(engine::Quaternion::identity());
    if (auto* rect = icon->getComponent<engine::RectTransform>()) TrackPicture::FitWide(*rect, *texture);
    icon->setEnabled(true);
    icon->color = engine::Color::white();
    icon->setTexture(texture);
  } else {
    // A failed jpg try hides the image; if the png try below finds a picture, the same steps
    // enable it again.
    icon->setEnabled(false);
  }
  // A second try in the other format only; a picture found in neither stays off.
  if (format == "jpg" && !icon->texture()) co_await ShowPicture(self, std::move(trackName), "png");
}

void LevelObjectData::Click() {
  // This level's own medals are taken out, leaving those won on the cup's other levels: 5 in the
  // cup with 2 here gives 3.
  TrackDataBus::Instance().Data.MedalsGainedInThisList = _medalGainedAmountInThisList - _medalGainedAmountInLevel;
  if (LocalLevelPopup* popup = _localLevelPopup.get()) popup->Icon = _icon;
  // The bus data and the popup's icon are set first, so the callback can already rely on them.
  if (_onClick) _onClick();
}
