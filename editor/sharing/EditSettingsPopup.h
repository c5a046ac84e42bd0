#pragma once
// The settings popup of one of the player's own tracks: name, track type, biome and class letter; the
// biome and the class letter can change; test drive, delete, publish into a server slot (request 200),
// and for a published track the sharing popup. A track counts as published while the slots file holds
// its entry. While the popup exists, saving leaves the test-drive record to it and shows no "saved"
// message. In the menu it brings its own level logic and save handler, so its settings-only save
// writes the stored level file with the new header.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/config/ConfigEnums.h"
#include "editor/levels/LE_LevelDatabase_Default.h"
#include "engine/scene/Component.h"
#include "progression/menu/IMenuInitializie.h"

class LE_LevelFileNode;
class LE_LogicLevel;
class EditorTrackSharingPopup;
class TagsManager;

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class EditSettingsPopup : public engine::Component, public IMenuInitializie {
 public:
  static engine::Ptr<EditSettingsPopup> Instance;

  engine::Ptr<engine::GameObject> _window;  // shown while open (the popup's own object when not set)
  engine::Ptr<engine::Text> _name, _trackType, _biomeTypeText, _carRatingText;
  engine::Ptr<engine::GameObject> _shareObj;       // an unpublished track's share button
  engine::Ptr<engine::GameObject> _sharedSettObj;  // a published track's button to the sharing popup
  engine::Ptr<EditorTrackSharingPopup> _etsp;
  engine::Ptr<TagsManager> _tagsManager;

  BiomeType _currentBiomeType = BiomeType::Night;
  CarRatingLetter _startCarRating = CarRatingLetter::C;
  CarRatingLetter _currentCarRating = CarRatingLetter::C;

  engine::Ptr<LE_LevelFileNode> Node;   // set by the list entry before it calls SetUp
  engine::Ptr<LE_LevelFileNode> _node;  // the entry of the record shown
  LevelFile _file;
  std::string SLOTS_PATH;

  EditSettingsPopup();
  ~EditSettingsPopup() override;
  void awake() override;
  void onDestroy() override;

  void Init(engine::Component& sender) override;
  // Shows the popup with the track's record.
  void SetUp(const LevelFile& file, LE_LevelFileNode* node);
  void ReInit();
  bool IsOpen() const;
  void CheckShared();
  void ClosePopup();
  void ChangeBiomeType(int dir);
  void ChangeCarRating(int dir);

  // The chosen biome and class into the record, its entry and the run record; a changed class drops
  // the track's test drive. Then the settings-only save: `then` runs once the level file is written
  // (with false when it was not).
  void ApplySettings(std::function<void(bool)> then = {});
  void Play();
  void DeleteTrack();
  void DeleteNode();
  // The share button: once the settings are applied, the tag picker (its continue publishes) when
  // the track has its test drive, else the offer to drive it.
  void OpenTagsSelector();
  void ShareMap(const std::string& tags);
  void Reupload();
  void OpenSharedMap();
  // Request 203 for the track's slot; the slots-file entry goes, and the slot is free, only on "ok".
  void DeleteTrackOnServer();

  static int CheckFileSlot(const std::string& trackName);
  // The entry into the slots file; the slot manager's filled slot too when the entry was new.
  static void WriteSlot(int slot, const std::string& name);
  static void DeleteSlotLocally(int slot, const std::string& name);
  // Whether the compressed text differs from the compressed local level file.
  bool CheckExistingSlotDifference(const std::string& oldData) const;

 private:
  void show(bool on);
  void showChoices();
  void sendPublication(int slot, const std::optional<std::string>& tags, bool freshSlot, bool reupload);
  void openSharing(int slot, bool firstTime);
  void onSave(const engine::Bytes& data, const engine::Bytes& meta, int removed);

  std::unique_ptr<LE_LogicLevel> _menuLevelLogic;  // the level logic of the menu's settings-only save
  std::function<void(bool)> _afterSave;
  bool _saveRaised = false;
  int saveListener_ = 0;
};
