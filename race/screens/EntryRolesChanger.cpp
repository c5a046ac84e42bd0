/*
 * Writes one run into a row of the finish table or the standings. ApplyEntryRole sets place, name,
 * medal and background from the role, through one template shared by both row types;
 * ApplyEntryData then sets record, car and, for finish rows, the delta badge. Whether a record is
 * a time or points comes from the track bus, or from the level in the overload that takes one.
 * Widgets a row lacks are skipped, and missing configs fall back to default looks.
 */
#include "race/screens/EntryRolesChanger.h"

#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/config/InterfaceConfig.h"
#include "core/config/LocalLevelsContainer.h"
#include "core/localization/Localize.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/KeyValueStore.h"
#include "race/run/TrackDataBus.h"
#include "race/run/TrackTimer.h"
#include "race/screens/DeltaRaceFormatter.h"
#include "race/screens/ResultRows.h"

namespace {

// Null marks the roles without a localized name, Current and Player; LocalizeItem relies on it to
// leave their text alone.
const char* roleKey(EntryRole role) {
  switch (role) {
    case EntryRole::Gold: return "gold_medal";
    case EntryRole::Silver: return "silver_medal";
    case EntryRole::Bronze: return "bronze_medal";
    case EntryRole::Record: return "personal_record";
    default: return nullptr;
  }
}

void show(engine::Component* c, bool on) {
  if (c) c->gameObject().setActive(on);
}

void showAll(const std::vector<engine::Ptr<engine::Image>>& images) {
  for (const auto& image : images) show(image.get(), true);
}

// Null for a missing reference as well as for a missing texture, so the caller's setSprite clears
// the picture.
std::shared_ptr<engine::Sprite> spriteOf(const TexureRef* ref) {
  std::shared_ptr<engine::Texture2D> texture = ref ? ref->texture2D() : nullptr;
  return texture ? engine::Sprite::create(texture) : nullptr;
}

// The role's part common to both rows; gives the name the row shows.
template <class Row>
std::string applyRole(Row& row, EntryRole role, int index, const std::string& name, const std::string& nickname) {
  // The index counts from 0, the shown place from 1.
  if (auto* place = row.placeText.get()) place->text = engine::text::toString(index + 1);
  engine::Image* medal = row.medalIcon.get();
  switch (role) {
    case EntryRole::Gold:
    case EntryRole::Silver:
    case EntryRole::Bronze: {
      if (medal) {
        const auto* ui = ConfigContainer::GetConfigFile<InterfaceConfig>();
        // Without the interface config the icon is null, and the medal is shown with an empty
        // sprite.
        const TexureRef* icon = !ui ? nullptr
                                : role == EntryRole::Gold ? &ui->GoldIcon
                                : role == EntryRole::Silver ? &ui->SilverIcon
                                                            : &ui->BronzeIcon;
        medal->setSprite(spriteOf(icon));
        show(medal, true);
      }
      return Localize::T(roleKey(role));
    }
    case EntryRole::Record:
      show(medal, false);
      // Backgrounds are only switched on here, never off, so the row should arrive with them
      // hidden, as a fresh copy does.
      showAll(row.backgroundPersonalRecord);
      return Localize::T(roleKey(role));
    case EntryRole::Current:
      show(medal, false);
      showAll(row.backgroundCurrentTime);
      return nickname;
    case EntryRole::Player:
    default:
      show(medal, false);
      return name;
  }
}

std::string storedNickname() { return engine::KeyValueStore::global().getString("nickname"); }

bool raceTrack() { return TrackDataBus::Instance().Data.CustomData.TrackType == TrackType::Race; }

void applyTime(PlayerFinishItem& row, const TrackSaveRun& run, bool race) {
  if (auto* time = row.timeText.get()) time->text = EntryRolesChanger::RecordText(run.Record, race);
}

void applyCar(PlayerFinishItem& row, const TrackSaveRun& run) {
  const auto* cars = ConfigContainer::GetConfigFile<CarsContainer>();
  // An ID outside the list, such as -1, gives null. The row is still filled, with empty name and
  // class and no icon, which overwrites what an earlier run left there.
  const Car* car = cars ? engine::checkedAt(cars->Cars, run.CarSkin.CarID) : nullptr;
  if (!car) {
    engine::Log::warning("EntryRolesChanger: the run's car " + std::to_string(run.CarSkin.CarID) +
                         " is not in the car list; the row shows no car");
  }
  if (auto* icon = row.carIcon.get()) icon->setSprite(car ? spriteOf(&car->Icon) : nullptr);
  if (auto* name = row.carNameText.get()) name->text = car ? car->Name : std::string();
  if (auto* letter = row.carClassText.get()) letter->text = car ? car->RatingLetter : std::string();
  if (auto* rating = row.carRatingText.get()) rating->text = engine::text::toString(run.CarRating);
  const auto* ui = ConfigContainer::GetConfigFile<InterfaceConfig>();
  // White without a config; with one, an unknown car takes the colour of class C.
  const engine::Color classColor = !ui ? engine::Color::white()
                                   : car ? ui->GetColorByClass(car->RatingLetter)
                                         : ui->GetColorByClass(CarRatingLetter::C);
  for (const auto& image : row.carClassColors)
    if (auto* i = image.get()) i->color = classColor;
}

// The badge is the parent object of the delta text, so hiding it takes the frame away along with
// the text.
void hideBadge(PlayerFinishItem& row) {
  engine::Text* delta = row.deltaTimeText.get();
  if (!delta) return;
  if (engine::Transform* badge = delta->gameObject().transform().parent()) badge->gameObject().setActive(false);
}

void showBadge(engine::Text& delta) {
  if (engine::Transform* badge = delta.gameObject().transform().parent()) badge->gameObject().setActive(true);
}

}  // namespace

std::string EntryRolesChanger::RecordText(float record, bool race) {
  return race ? engine::text::timeText(record) : engine::text::toString(record);
}

void EntryRolesChanger::ApplyEntryRole(PlayerFinishItem& row, EntryRole role, int index, const std::string& name) {
  // The nickname is read from the store only for the current run. With none stored the finish row
  // stays nameless, unlike a standings row.
  std::string shown = applyRole(row, role, index, name, role == EntryRole::Current ? storedNickname() : "");
  if (auto* text = row.playerNameText.get()) text->text = std::move(shown);
}

void EntryRolesChanger::ApplyEntryRole(HUDPlayerItem& row, EntryRole role, int index, const std::string& name) {
  std::string nickname = role == EntryRole::Current ? storedNickname() : "";
  // Other roles get the fallback too, but applyRole uses the nickname only for Current.
  if (nickname.empty()) nickname = kNoNickname;
  std::string shown = applyRole(row, role, index, name, nickname);
  if (auto* text = row.playerNameText.get()) text->text = std::move(shown);
}

// The delta needs three things: the caller's wish, a label and two different records. The track
// type on the bus decides which way the subtraction goes.
void EntryRolesChanger::ApplyEntryData(PlayerFinishItem& row, const TrackSaveRun& run, const TrackSaveRun& reference,
                                       bool showDelta) {
  const bool race = raceTrack();
  applyTime(row, run, race);
  applyCar(row, run);
  engine::Text* delta = row.deltaTimeText.get();
  if (showDelta && delta) {
    const auto* ui = ConfigContainer::GetConfigFile<InterfaceConfig>();
    const engine::Color faster = ui ? ui->PositiveColor : InterfaceConfig{}.PositiveColor;
    const engine::Color slower = ui ? ui->NegativeColor : InterfaceConfig{}.NegativeColor;
    if (!race) {
      // More points are better, so the reference is meant to be the top run and the minus sign is
      // fixed: 1000 - 880 shows "-120" in the slower colour.
      const float d = reference.Record - run.Record;
      if (d != 0) {
        delta->text = "-" + engine::text::toString(d);
        delta->color = slower;
        showBadge(*delta);
        return;
      }
    } else {
      // Less time is better, so a positive difference is behind: 62.75 - 61.25 gives 1.5 and shows
      // "+00:01:50".
      const float d = run.Record - reference.Record;
      if (d != 0) {
        const TrackTimer* clock = TrackTimer::Instance.get();
        // The clock serves as the time the delta is compared with. If the two are equal in
        // hundredths, the badge reads "00:00:00" in white instead of a signed value.
        DeltaRaceFormatter::FormatDelta(delta, clock ? clock->GetTimerValue() : 0.0f, d, "00:00:00", faster, slower);
        showBadge(*delta);
        return;
      }
    }
  }
  // Reached when no delta was asked for, the label is missing or the records are equal, as on the
  // leader's own row.
  hideBadge(row);
}

// The badge is left as it was, neither hidden nor filled.
void EntryRolesChanger::ApplyEntryData(PlayerFinishItem& row, const TrackSaveRun& run, const LocalLevel& level) {
  applyTime(row, run, level.TrackType == TrackType::Race);
  applyCar(row, run);
}

void EntryRolesChanger::LocalizeItem(engine::Text* text, EntryRole role) {
  if (!text) return;
  if (const char* key = roleKey(role)) text->text = Localize::T(key);
}
