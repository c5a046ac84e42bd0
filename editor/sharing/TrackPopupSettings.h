#pragma once
// The new-track popup of the track list (name, biome, track type, class letter), the name field's
// filters and the create button's gate.
#include <string>
#include <string_view>

#include "core/config/ConfigEnums.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "progression/menu/IMenuInitializie.h"

namespace engine {
class Button;
class GameObject;
class InputField;
class Text;
}  // namespace engine

class TrackPopupSettings : public engine::Component, public IMenuInitializie {
 public:
  static engine::Ptr<TrackPopupSettings> Instance;

  engine::Ptr<engine::GameObject> _window;
  engine::Ptr<engine::InputField> _inputName;
  engine::Ptr<engine::Text> _biomeTypeText, _trackTypeText, _carRatingText;
  BiomeType _currentBiomeType = BiomeType::Day;
  TrackType _currentTrackType = TrackType::Race;
  CarRatingLetter _currentCarLetter = CarRatingLetter::A;

  void Init(engine::Component& sender) override;
  void onDestroy() override;
  void SwitchPopup(bool isOn);
  void ChangeBiomeType(int dir);
  void ChangeTrackType(int dir);
  void ChangeCarRating(int dir);
  // A blank name, one that cannot name a file, or one of a stored track opens GiveNameToTrack;
  // else the choices go into the run record and the editor opens on an empty level.
  void CreateTrack();
  void WriteTrackDataToLoader();
  std::string TrackName() const;

 private:
  void show();
};

// The name field: letters and digits of any script and the space while typing, at most maxLength
// characters; when the edit ends only word characters, Cyrillic letters and the space stay.
class MapNameInputField : public engine::Component {
 public:
  engine::Ptr<engine::InputField> inputField;  // the one on this object when not set
  int maxLength = 15;

  void start() override;
  static char32_t ValidateInput(const std::string& text, int charIndex, char32_t addedChar);
  static std::string ValidateFinalInput(std::string_view finalText);
};

// Keeps the create button off while the name is not acceptable.
class CreationBlockedByInput : public engine::Component {
 public:
  engine::Ptr<engine::Button> _createButton;
  engine::Ptr<engine::InputField> _inputField;
  bool _allowEmptyName = false;

  void update() override;
  // With allowEmpty: only Latin letters, digits and А-Я, а-я (or nothing); without: the text ends
  // with one of those.
  static bool IsValid(std::string_view text, bool allowEmpty);
};
