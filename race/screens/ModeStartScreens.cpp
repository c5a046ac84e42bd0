/*
 * Fills the menu shown before a run and starts the run when its play button is pressed, in three
 * variants: a plain prompt, the fast-race menu and the menu for shared or listed tracks. Each
 * Open() first copies the parameters into _params, which the shared helpers for the badge, the
 * opponent rows and Play() read. Track details come from the track data bus and the opponents from
 * SaveLoadSystem. A press leads to Play(), which clears the host's NotPressedPlay flag and hides
 * the menu. Scene references may be empty, and a missing part is skipped.
 */
#include "race/screens/ModeStartScreens.h"

#include <algorithm>

#include "core/config/ConfigContainer.h"
#include "core/config/InterfaceConfig.h"
#include "core/localization/Localize.h"
#include "core/services/AnalyticsSender.h"
#include "editor/sharing/ServerTrackLoader.h"
#include "engine/anim/Animator.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Unicode.h"
#include "progression/career/NamesRetriever.h"
#include "race/records/RunResultsWriter.h"
#include "race/records/SaveLoadSystem.h"
#include "race/run/TrackDataBus.h"
#include "race/screens/EntryRolesChanger.h"

namespace {

TrackData& data() { return TrackDataBus::Instance().Data; }
bool raceTrack() { return data().CustomData.TrackType == TrackType::Race; }

void setActive(const engine::Ptr<engine::GameObject>& go, bool on) {
  if (auto* g = go.get()) g->setActive(on);
}
void setText(const engine::Ptr<engine::Text>& label, std::string text) {
  if (auto* l = label.get()) l->text = std::move(text);
}

// Every listener of the button goes; the screen's play press is the one left.
void bindPlay(const engine::Ptr<engine::Button>& button, ModeStartScreen& screen, const engine::Ptr<StartScreen>& host) {
  engine::Button* b = button.get();
  if (!b) return;
  b->onClick().clear();
  // A raw pointer that is only compared until the host confirms it as its current screen, so a
  // press that outlives its screen never reaches into it.
  ModeStartScreen* self = &screen;
  engine::Ptr<StartScreen> owner = host;
  b->onClick().subscribe(*b, [self, owner] {
    // The screen belongs to the host: once the host has made a new one, an old press is not this one's.
    if (StartScreen* h = owner.get(); h && h->CurrentScreen() == self) self->Play();
  });
}

// Any type other than Race gets the drift text.
std::string modeLabel() { return Localize::T(raceTrack() ? "racing_info" : "drift_info"); }

}  // namespace

// The host's flag is cleared even when no menu parts are set, and the menus are hidden even when
// the host is gone.
void ModeStartScreen::Play() {
  AnalyticsSender::TrackStarted();
  if (StartScreen* host = _initializer.get()) host->NotPressedPlay = false;
  if (auto* am = _params.PressToStartAm.get()) am->setTrigger("End");
  setActive(_params.StartMenu, false);
  setActive(_params.PressToStart, false);
}

void ModeStartScreen::ShowTrackTypeBadge() {
  const auto* ui = ConfigContainer::GetConfigFile<InterfaceConfig>();
  if (!ui) return;
  const TrackType type = data().CustomData.TrackType;
  if (auto* icon = _params.TrackTypeIcon.get()) {
    const TexureRef* ref = ui->GetTrackTypeIcon(type);
    std::shared_ptr<engine::Texture2D> texture = ref ? ref->texture2D() : nullptr;
    // Without a texture the sprite is cleared, so the icon of an earlier track type does not stay.
    icon->setSprite(texture ? engine::Sprite::create(texture) : nullptr);
  }
  const std::vector<engine::Color> colors = ui->GetTrackTypeColors(type);
  engine::Image* first = _params.TrackTypeColors.empty() ? nullptr : _params.TrackTypeColors.front().get();
  if (!first) return;
  if (colors.size() < 3) {
    engine::Log::warning("StartScreen: the track type's colours hold fewer than three; the badge keeps its colour");
    return;
  }
  // The badge uses the third colour, which is why shorter lists are turned away above.
  first->color = colors[2];
}

// Rebuilds the opponent rows, best run first, with the player's own run at the bottom. The list is
// taken by value because it is sorted and extended here.
void ModeStartScreen::FillOpponents(std::vector<TrackSaveRun> runs) {
  engine::GameObject* container = _params.ItemsContainer.get();
  if (!container) return;
  for (engine::Transform* child : container->transform().children())
    if (!child->gameObject().destroyPending()) engine::GameObject::destroy(&child->gameObject());
  std::stable_sort(runs.begin(), runs.end(), [](const TrackSaveRun& a, const TrackSaveRun& b) { return a.Record < b.Record; });
  // Drift ranks the highest score first: 50, 60, 70 becomes 70, 60, 50. Reversing also turns round
  // the order of equal records.
  if (data().CustomData.TrackType == TrackType::Drift) std::reverse(runs.begin(), runs.end());
  RunResultsWriter::WriteCar(SaveLoadSystem::CurrentRun, data().CarBus.CarPrefab);
  // Added after the sorting, so the player's row stays last whatever its record. It also means the
  // list is never empty when front() is read below.
  runs.push_back(SaveLoadSystem::CurrentRun);
  // The best opponent's run, or the player's own when there are no opponents. Every row is filled
  // in against it.
  const TrackSaveRun reference = runs.front();
  for (std::size_t i = 0; i < runs.size(); ++i) {
    engine::GameObject* row = engine::Templates::instantiate(_params.PlayerItem, &container->transform());
    PlayerFinishItem* item = row ? row->getComponent<PlayerFinishItem>() : nullptr;
    if (!item) return;  // logged by the templates
    EntryRolesChanger::ApplyEntryRole(*item, runs[i].EntryRole, static_cast<int>(i), runs[i].Name);
    EntryRolesChanger::ApplyEntryData(*item, runs[i], reference, false);
  }
}

void DefaultStartScreen::Open(const SSParams& params) {
  _params = params;
  const bool race = raceTrack();
  setActive(_params.PressToStart, true);
  setActive(_params.DefRaceLabel, race);
  setActive(_params.DefDriftLabel, !race);
  if (data().CustomData.TrackType != TrackType::Drift) {
    setActive(_params.ControlGO, true);
    const int steering = static_cast<int>(data().SteerInputType);
    // Shows the one hint whose index equals the steering type. If no index matches, all of them
    // are hidden.
    for (std::size_t i = 0; i < _params.ControlMAPS.size(); ++i) setActive(_params.ControlMAPS[i], static_cast<int>(i) == steering);
  }
  bindPlay(_params.StartRaceBtn, *this, _initializer);
  if (!_params.PressToStartAm)
    if (auto* prompt = _params.PressToStart.get()) {
      _params.PressToStartAm = prompt->getComponentInChildren<engine::Animator>(true);
      // The animator found here is handed to the host as well, so the host does not depend on this
      // screen's copy of the parameters.
      if (StartScreen* host = _initializer.get()) host->_pressToStartAm = _params.PressToStartAm;
    }
  if (auto* am = _params.PressToStartAm.get()) am->setTrigger("Start");
}

void DailyStartScreen::Open(const SSParams& params) {
  _params = params;
  const bool race = raceTrack();
  setActive(_params.StartMenu, true);
  bindPlay(_params.PlayBtn, *this, _initializer);
  setText(_params.CupName, engine::ui::toUpper(Localize::T(race ? "fast_race" : "fast_drift")));
  setText(_params.ModeLabel, modeLabel());
  setText(_params.TrackName, data().TrackName);
  if (StartScreen* host = _initializer.get()) host->LoadPicture("jpg");
  ShowTrackTypeBadge();
  setText(_params.TrackClassText, ToString(data().TrackClass));
  if (const auto* ui = ConfigContainer::GetConfigFile<InterfaceConfig>()) {
    const engine::Color classColor = ui->GetColorByClass(data().TrackClass);
    for (const auto& image : _params.LevelClassColors)
      if (auto* i = image.get()) i->color = classColor;
  }
  std::vector<TrackSaveRun> runs;
  // Downloaded runs take precedence, even as an empty list. Only when none were loaded do the
  // medal runs stand in, and without those the player's row is the only one.
  if (SaveLoadSystem::LoadedPlayers) runs = *SaveLoadSystem::LoadedPlayers;
  else if (SaveLoadSystem::MedalsRequirments)
    runs.assign(SaveLoadSystem::MedalsRequirments->begin(), SaveLoadSystem::MedalsRequirments->end());
  FillOpponents(std::move(runs));
}

// Turns the owner's decimal id into a hexadecimal label: "17" gives "ID:11" and "-1" gives
// "ID:FFFFFFFF". Text that is not a number gives no label, and the caller falls back to the
// track's name.
std::optional<std::string> ServerStartScreen::OwnerLabel(const std::string& owner) {
  int id = 0;
  if (!engine::text::tryParse(owner, id)) return std::nullopt;
  // Negative ids read as their 32-bit pattern, as an integer's hexadecimal form does.
  return "ID:" + engine::text::formatNumber(static_cast<std::int64_t>(static_cast<std::uint32_t>(id)), "X");
}

void ServerStartScreen::Open(const SSParams& params) {
  _params = params;
  setActive(_params.StartMenu, true);
  bindPlay(_params.PlayBtn, *this, _initializer);
  if (data().IsTrackFromServer) {
    const std::string owner = ServerTrackLoader::GetLastSTD().Owner;
    std::optional<std::string> label = OwnerLabel(owner);
    if (!label) engine::Log::warning("StartScreen: the shared track's owner id \"" + owner + "\" is not a number; the track's name shows");
    setText(_params.TrackName, label ? *label : data().TrackName);
    setText(_params.CupName, engine::ui::toUpper(Localize::T("custom_tracks")));
  } else {
    setText(_params.TrackName, data().TrackName);
    setText(_params.CupName, CupNamesHolder::GetLocalizedCupName(data().TrackListName));
  }
  setText(_params.ModeLabel, modeLabel());
  // Hides the icon's parent, which takes the whole picture area out of this menu.
  if (auto* icon = _params.Icon.get())
    if (engine::Transform* parent = icon->gameObject().transform().parent()) parent->gameObject().setActive(false);
  ShowTrackTypeBadge();
  // Medal runs are not used here: without downloaded runs the list shows the player's row alone.
  FillOpponents(SaveLoadSystem::LoadedPlayers ? *SaveLoadSystem::LoadedPlayers : std::vector<TrackSaveRun>{});
}
