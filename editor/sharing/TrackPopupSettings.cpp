/*
 * Takes the name, biome, track type and class of a new track and starts the editor with them. The
 * arrows change the current choices and show writes them to the labels; CreateTrack checks the
 * name, puts everything on TrackDataBus and asks the level list to open the editor.
 * MapNameInputField filters what is typed into a name, and CreationBlockedByInput keeps the create
 * button in step with the field.
 */
#include "editor/sharing/TrackPopupSettings.h"

#include "core/ui/MessagePanel.h"
#include "editor/levels/TrackFileName.h"
#include "editor/sharing/EditorLevelsLoader.h"
#include "editor/sharing/TrackChoices.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Unicode.h"
#include "progression/menu/NickNameInputField.h"
#include "race/records/SaveLoadSystem.h"
#include "race/run/TrackDataBus.h"

engine::Ptr<TrackPopupSettings> TrackPopupSettings::Instance;

void TrackPopupSettings::Init(engine::Component&) {
  Instance = this;
  if (auto* t = _biomeTypeText.get()) t->text = "Day";
  if (auto* t = _trackTypeText.get()) t->text = "Race";
  if (auto* t = _carRatingText.get()) t->text = "A";
}

void TrackPopupSettings::onDestroy() {
  // Cleared only if it is still this popup, so a newer one that has taken over Instance is not
  // lost.
  if (Instance.raw() == this) Instance.reset();
}

void TrackPopupSettings::SwitchPopup(bool isOn) {
  if (auto* w = _window.get()) w->setActive(isOn);
}

// Writes all three labels, so after the first arrow press none still shows the fixed text from
// Init.
void TrackPopupSettings::show() {
  if (auto* t = _biomeTypeText.get()) t->text = ToString(_currentBiomeType);
  if (auto* t = _trackTypeText.get()) t->text = ToString(_currentTrackType);
  if (auto* t = _carRatingText.get()) t->text = ToString(_currentCarLetter);
}

void TrackPopupSettings::ChangeBiomeType(int dir) {
  _currentBiomeType = TrackChoices::Step(_currentBiomeType, dir);
  show();
}
void TrackPopupSettings::ChangeTrackType(int dir) {
  _currentTrackType = TrackChoices::Step(_currentTrackType, dir);
  show();
}
void TrackPopupSettings::ChangeCarRating(int dir) {
  _currentCarLetter = TrackChoices::Step(_currentCarLetter, dir);
  show();
}

std::string TrackPopupSettings::TrackName() const {
  const auto* field = _inputName.get();
  return field ? field->text() : std::string();
}

// On a refused name it returns before the bus is touched, so the run data stays as it was.
void TrackPopupSettings::CreateTrack() {
  const std::string name = TrackName();
  // A new track's name must be able to name its file and must not be a stored track's.
  if (engine::ui::isNullOrWhiteSpace(name) || !TrackFileName::IsSafe(name) || SaveLoadSystem::CheckSaveFile(name)) {
    if (MessagePanel* panel = MessagePanel::Instance.get())
      panel->Open(MessagePanel::MessageType::GiveNameToTrack, "continue");
    return;
  }
  // The loader call below takes no arguments, so the name and choices must be on the bus first.
  WriteTrackDataToLoader();
  if (EditorLevelsLoader* list = EditorLevelsLoader::Instance.get()) list->LoadEditorWhenCreatingNewTrack();
}

void TrackPopupSettings::WriteTrackDataToLoader() {
  TrackData& run = TrackDataBus::Instance().Data;
  run.TrackName = TrackName();
  run.CustomData.BiomeType = _currentBiomeType;
  run.CustomData.TrackType = _currentTrackType;
  run.SafeCustomData.CarRating = _currentCarLetter;
}

void MapNameInputField::start() {
  // A field set beforehand is kept; otherwise the one on the same object is used.
  if (!inputField) inputField = getComponent<engine::InputField>();
  engine::InputField* field = inputField.get();
  if (!field) return;
  field->setContentType(engine::ContentType::Custom);
  field->setCharacterLimit(maxLength);
  field->onValidateInput = &MapNameInputField::ValidateInput;
  field->onEndEdit().subscribe(*this, [field](const std::string& text) { field->setText(ValidateFinalInput(text)); });
}

// Gives 0 for a character that is neither a letter, a digit nor a space.
char32_t MapNameInputField::ValidateInput(const std::string&, int, char32_t c) {
  return c == U' ' || engine::ui::isLetterOrDigit(c) ? c : 0;
}

// Runs at the end of editing on the whole text and filters by code point, so letters of several
// bytes stay whole.
std::string MapNameInputField::ValidateFinalInput(std::string_view finalText) {
  // The nickname's filter, but of the blanks only the space stays: a name never holds a tab or line break.
  std::u32string kept;
  for (char32_t c : engine::ui::decodeUtf8(NickNameInputField::Sanitize(finalText)))
    if (c == U' ' || !engine::ui::isWhiteSpace(c)) kept.push_back(c);
  return engine::ui::encodeUtf8(kept);
}

bool CreationBlockedByInput::IsValid(std::string_view text, bool allowEmpty) {
  auto allowed = [](char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') ||
           (c >= U'А' && c <= U'Я') || (c >= U'а' && c <= U'я');
  };
  std::u32string points = engine::ui::decodeUtf8(text);
  // With allowEmpty every character must be an allowed letter or digit, so "" passes but "My Hill"
  // does not.
  if (allowEmpty) {
    for (char32_t c : points)
      if (!allowed(c)) return false;
    return true;
  }
  // Here only the last character counts: "My Hill" passes, while "" and "Hill " with its trailing
  // space do not.
  return !points.empty() && allowed(points.back());
}

void CreationBlockedByInput::update() {
  // Without a field or a button nothing is changed, and the button keeps its state.
  const auto* field = _inputField.get();
  if (auto* b = _createButton.get(); b && field) b->setInteractable(IsValid(field->text(), _allowEmptyName));
}
