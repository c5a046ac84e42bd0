/*
 * Lets the player change the biome and class of one editor track, test it, publish it and take it
 * back. SetUp copies the track's record; the Change methods alter only the choices, and
 * ApplySettings stores them through LE_LogicLevel, whose save event reaches onSave. Playing,
 * tagging, publishing and opening a shared map wait for the callback of ApplySettings. Published
 * tracks are noted in the slots file and in ServerTracksManager, which WriteSlot and
 * DeleteSlotLocally change together. Callbacks check an engine::Ptr before they touch the popup,
 * as it may be gone by then.
 */
#include "editor/sharing/EditSettingsPopup.h"

#include <array>
#include <filesystem>

#include "core/server/ServerScript.h"
#include "core/ui/MessageYesNoPanel.h"
#include "editor/game/ExampleGame_Editor.h"
#include "editor/kit/LE_EventInterface.h"
#include "editor/kit/LE_LogicLevel.h"
#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/levels/LE_ExtensionInterface.h"
#include "editor/levels/LE_LevelFileNode.h"
#include "editor/levels/LevelBlocks.h"
#include "editor/sharing/DeepLinkBuilder.h"
#include "editor/sharing/EditorLevelsLoader.h"
#include "editor/sharing/EditorTrackSharingPopup.h"
#include "editor/sharing/ServerTracksManager.h"
#include "editor/sharing/SlotsFile.h"
#include "editor/sharing/TagsManager.h"
#include "editor/sharing/TrackChoices.h"
#include "engine/base/Log.h"
#include "engine/codecs/Json.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "progression/career/NamesRetriever.h"
#include "race/records/LocalPaths.h"
#include "race/records/SaveLoadSystem.h"
#include "race/run/TrackDataBus.h"

engine::Ptr<EditSettingsPopup> EditSettingsPopup::Instance;

namespace {

constexpr int kPublish = 200, kFetch = 202, kDelete = 203;

// A text that is not assigned is skipped, so a popup without some of them still works.
void setText(const engine::Ptr<engine::Text>& t, const std::string& text) {
  if (auto* p = t.get()) p->text = text;
}

std::string playerId() { return std::to_string(ServerScript::PlayerID); }

bool fileExists(const std::string& path) {
  // With the error code, a path that cannot be examined counts as absent instead of throwing.
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The version of a 200 reply: "data" an array whose first element reads as an object with "v".
std::string publishedVersion(const std::string& reply) {
  auto j = engine::parseJson(reply, "publication reply");
  if (!j || !j->is_object() || !j->contains("data") || !(*j)["data"].is_array() || (*j)["data"].empty())
    throw engine::GameError("\"data\" is not an array");
  // A copy, because the next line may replace it: the element can be an object or a text that
  // holds one, so [{"v":4}] and ["{\"v\":4}"] both give 4. Text that does not parse becomes a null
  // value and ends in the throw below.
  engine::Json first = (*j)["data"][0];
  if (first.is_string()) first = engine::parseJson(first.get<std::string>(), "publication").value_or(engine::Json());
  if (!first.is_object() || !first.contains("v")) throw engine::GameError("no version \"v\"");
  return engine::jsonAsText(first["v"]);
}

std::string mapLink(int slot) {
  const std::array<int, 2> params{ServerScript::PlayerID, slot};
  return DeepLinkBuilder::BuildDeepLink(DeepLinkCase::Map, params);
}

}  // namespace

EditSettingsPopup::EditSettingsPopup() = default;
EditSettingsPopup::~EditSettingsPopup() = default;

void EditSettingsPopup::awake() { Instance = this; }

void EditSettingsPopup::onDestroy() {
  // The handler captures this, so it must not outlive the popup.
  if (saveListener_) LE_EventInterface::OnSave.unsubscribe(saveListener_);
  saveListener_ = 0;
  _menuLevelLogic.reset();
  // Another popup may have taken over Instance in the meantime, so only an entry for this one is
  // cleared.
  if (Instance.raw() == this) Instance.reset();
}

void EditSettingsPopup::Init(engine::Component&) {
  Instance = this;
  if (!_tagsManager) _tagsManager = engine::findObjectOfType<TagsManager>(true);
  SLOTS_PATH = LocalPaths::PathToSlotsFile();
  setText(_biomeTypeText, "Night");
  setText(_carRatingText, "C");
  // The menu has no editor: the settings-only save needs a level logic and a save handler of its own.
  if (!LE_LogicLevel::S) {
    LE_LogicLevel::Config config;
    // Duplicate removal is off, so a save of the settings does not take objects out of the level.
    config.m_isRemoveDuplicatesOnSave = false;
    _menuLevelLogic = std::make_unique<LE_LogicLevel>(std::move(config));
    // The id is kept so that onDestroy can end the subscription; 0 means there is none, as when an
    // editor already supplies the level logic.
    saveListener_ = LE_EventInterface::OnSave.subscribe(
        *this, [this](const LE_SaveEvent& e) { onSave(e.SavedLevelData, e.SavedLevelMeta, e.RemovedDuplicatesCount); });
  }
}

void EditSettingsPopup::show(bool on) {
  // The window is optional: without it the popup's own object is switched, and IsOpen looks at the
  // same one.
  if (auto* w = _window.get())
    w->setActive(on);
  else
    gameObject().setActive(on);
}

bool EditSettingsPopup::IsOpen() const {
  const auto* w = _window.get();
  return w ? w->activeSelf() : gameObject().activeSelf();
}

void EditSettingsPopup::SetUp(const LevelFile& file, LE_LevelFileNode* node) {
  show(true);
  // A copy, so the node's own record changes only in ApplySettings.
  _file = file;
  _node = node;
  setText(_name, _file.Name);
  setText(_trackType, ToString(_file.CustomTrackData.TrackType));
  _currentBiomeType = _file.CustomTrackData.BiomeType;
  // Both start equal, so ApplySettings sees a class change only after the player has stepped to
  // another class.
  _startCarRating = _currentCarRating = _file.SafeCustomTrackData.CarRating;
  showChoices();
  CheckShared();
}

// SetUp assigns _file to itself here, which leaves it as it is. Choices not yet applied fall back
// to those in _file, and the slots file is read anew.
void EditSettingsPopup::ReInit() { SetUp(_file, _node.get()); }

void EditSettingsPopup::showChoices() {
  setText(_biomeTypeText, ToString(_currentBiomeType));
  setText(_carRatingText, ToString(_currentCarRating));
}

void EditSettingsPopup::CheckShared() {
  // -1 means the slots file has no entry for this name. The two panels exclude each other: one
  // offers sharing, the other the settings of a shared track.
  const bool shared = CheckFileSlot(_file.Name) != -1;
  if (auto* o = _shareObj.get()) o->setActive(!shared);
  if (auto* o = _sharedSettObj.get()) o->setActive(shared);
}

void EditSettingsPopup::ClosePopup() { show(false); }

// Only the choice and its text change; the record, the node and the run data keep the old value
// until ApplySettings.
void EditSettingsPopup::ChangeBiomeType(int dir) {
  _currentBiomeType = TrackChoices::Step(_currentBiomeType, dir);
  showChoices();
}

void EditSettingsPopup::ChangeCarRating(int dir) {
  _currentCarRating = TrackChoices::Step(_currentCarRating, dir);
  showChoices();
}

// Puts the choices into this record, the list node, the run data and, through the save, the level
// file. The callback gets false when there is no level logic or the save does not reach onSave;
// otherwise it is handed on to the store.
void EditSettingsPopup::ApplySettings(std::function<void(bool)> then) {
  _file.CustomTrackData.BiomeType = _currentBiomeType;
  _file.SafeCustomTrackData.CarRating = _currentCarRating;
  // The node may be gone by now. It holds the record twice, in itself and in its data, so both
  // copies are replaced.
  if (LE_LevelFileNode* node = _node.get()) {
    node->file = _file;
    node->data._file = _file;
    node->ShowNewClass();
  }
  // After a class change the track needs a new test drive before it can be published.
  if (_startCarRating != _currentCarRating) SaveLoadSystem::DeleteSaveByName(_file.Name);
  TrackData& run = TrackDataBus::Instance().Data;
  run.TrackName = _file.Name;
  run.CustomData = _file.CustomTrackData;
  run.SafeCustomData.CarRating = _file.SafeCustomTrackData.CarRating;
  // From here the new class counts as the old one, so applying again without a change does not
  // delete the next test drive.
  _startCarRating = _currentCarRating;

  LE_LogicLevel* level = LE_LogicLevel::S;
  if (!level) {
    engine::Log::error("EditSettingsPopup: ApplySettings: no level logic; the settings of '" + _file.Name +
                       "' are not saved");
    if (then) then(false);
    return;
  }
  // The stored icon goes back into the META block the save writes.
  if (LevelBytes stored = ExampleGame_LoadSave::LoadCorName(_file.Name)) {
    LevelBlocks::MetaRead meta = LevelBlocks::readMeta(stored->second);
    // A file without an icon sets null, so the icon of a track handled earlier is not written into
    // this one.
    level->m_levelIcon = meta.block.icon.empty() ? nullptr : engine::Texture2D::fromImage(meta.block.icon, "LevelIcon");
  }
  // Flag and callback are set before SaveLevel, since onSave can run inside that call and takes
  // _afterSave with it.
  _saveRaised = false;
  _afterSave = std::move(then);
  level->SaveLevel(false);
  if (!_saveRaised) {
    // Nothing reached the save handler (no stored level): the file stays as it was.
    auto after = std::move(_afterSave);
    _afterSave = nullptr;
    if (after) after(false);
  }
}

// Runs from the save event. Setting the flag keeps ApplySettings from reporting false, and taking
// the callback out of _afterSave leaves that field free for the next save.
void EditSettingsPopup::onSave(const engine::Bytes& data, const engine::Bytes& meta, int removed) {
  _saveRaised = true;
  auto after = std::move(_afterSave);
  _afterSave = nullptr;
  // What follows the save waits for the store to write the file.
  LE_ExtensionInterface::FileSelectionInstance().SelectAndSaveFile(this, data, meta, removed, std::move(after));
}

void EditSettingsPopup::Play() {
  // Copied now, because the callback may run after the choices have changed; the test drive uses
  // those of the moment Play was called.
  const BiomeType biome = _currentBiomeType;
  const CarRatingLetter cls = _currentCarRating;
  engine::Ptr<EditSettingsPopup> self(this);
  ApplySettings([self, biome, cls](bool) {
    EditorLevelsLoader* list = EditorLevelsLoader::Instance.get();
    if (!list) {
      engine::Log::error("EditSettingsPopup: Play: no track list to start the test drive from");
      return;
    }
    list->LoadTrackFromMenu(NamesRetriever::GetBiomeSceneName(biome), cls);
  });
}

void EditSettingsPopup::DeleteTrack() {
  MessageYesNoPanel* dialog = MessageYesNoPanel::Instance.get();
  if (!dialog) return;
  // The answer comes at some later time, and the Ptr tells it whether the popup still exists.
  engine::Ptr<EditSettingsPopup> self(this);
  dialog->Open(
      MessageYesNoPanel::MessageYesNoType::DeleteTrack,
      [self] {
        if (EditSettingsPopup* p = self.get()) {
          p->DeleteNode();
          p->ClosePopup();
        }
      },
      [] {}, [] {});
}

void EditSettingsPopup::DeleteNode() {
  // Name and slot are read before the request is sent, so the reply does not depend on the list
  // node that goes next.
  DeleteTrackOnServer();
  if (LE_LevelFileNode* node = Node.get()) node->DeleteNode();
}

void EditSettingsPopup::OpenTagsSelector() {
  engine::Ptr<EditSettingsPopup> self(this);
  // The settings first: a changed class drops the test drive, so it needs a new one.
  ApplySettings([self](bool) {
    EditSettingsPopup* p = self.get();
    if (!p) return;
    // The shadow file counts as proof of a test drive. A class change in ApplySettings calls for a
    // new drive, so this check has to come after it.
    if (fileExists(LocalPaths::GetEditorShadowPath(p->_file.Name))) {
      TagsManager* tags = p->_tagsManager.get();
      if (!tags) {
        engine::Log::error("EditSettingsPopup: no tag picker to publish with");
        return;
      }
      // Tags come first, publication second: the picker hands its text to ShareMap when the player
      // continues.
      tags->OverrideContinue([self](const std::string& text) {
        if (EditSettingsPopup* q = self.get()) q->ShareMap(text);
      });
      tags->Open();
      return;
    }
    if (MessageYesNoPanel* dialog = MessageYesNoPanel::Instance.get())
      dialog->Open(
          MessageYesNoPanel::MessageYesNoType::EditorTrackNotFinished,
          [self] {
            if (EditSettingsPopup* q = self.get()) q->Play();
          },
          [] {}, [] {});
  });
}

// Publishes under the slot the track already has, or else under a free one. The checks on file,
// slot and id run first; then the slot is held, the sharing window opens, and the save leads to
// the upload.
void EditSettingsPopup::ShareMap(const std::string& tags) {
  if (!fileExists(_file.PathData)) {
    engine::Log::error("Map file not found");
    return;
  }
  ServerTracksManager* stm = ServerTracksManager::Get();
  int slot = CheckFileSlot(_file.Name);
  // Remembered because a failed upload may give back only a slot taken here, not one that belongs
  // to a track already published.
  const bool fresh = slot == -1;
  // Without a manager the slot stays -1 and the call ends below as if none were free.
  if (fresh && stm) slot = stm->GetAvaliableSlot();
  if (slot == -1) {
    engine::Log::error("No avaliable slots");
    return;
  }
  // Player id and slot must fit into one track id, from which the share code is made. A refusal is
  // logged there, before a slot is held or a window opened.
  if (!DeepLinkBuilder::TrackIdOf(ServerScript::PlayerID, slot)) return;
  // The slot is held while the request is out, so no second publication takes it.
  if (fresh && stm) stm->FillSlot(slot);
  openSharing(slot, true);
  engine::Ptr<EditSettingsPopup> self(this);
  ApplySettings([self, slot, tags, fresh](bool) {
    if (EditSettingsPopup* p = self.get()) p->sendPublication(slot, tags, fresh, false);
  });
}

void EditSettingsPopup::openSharing(int slot, bool firstTime) {
  EditorTrackSharingPopup* sharing = _etsp.get();
  if (!sharing) return;
  TrackSharingData data;
  data.TrackName = _file.Name;
  // Player 1234 and slot 3 show 3037; the text is empty when the two make no track id.
  data.TrackID = DeepLinkBuilder::ShareCode(ServerScript::PlayerID, slot).value_or(std::string());
  data.Access = TrackAccess::Open;
  engine::Ptr<EditSettingsPopup> self(this);
  data.OnBreakLink = [self] {
    if (EditSettingsPopup* p = self.get()) p->DeleteTrackOnServer();
  };
  data.Slot = std::to_string(slot);
  sharing->Open(std::move(data), firstTime);
}

// Uploads the level file as it is on disk. freshSlot means the slot was taken for this upload and
// is freed if it fails; reupload means the slots file already lists the track, so no entry is
// added.
void EditSettingsPopup::sendPublication(int slot, const std::optional<std::string>& tags, bool freshSlot,
                                        bool reupload) {
  ServerScript* client = ServerScript::Instance.get();
  const std::string name = _file.Name;
  // Captures no popup, so the slot is freed even if the window is gone when the failure arrives.
  auto giveUp = [slot, freshSlot](const std::string&) {
    if (!freshSlot) return;
    if (ServerTracksManager* stm = ServerTracksManager::Get()) stm->FreeUpSlot(slot);
  };
  std::string data = TrackReaderWriter::ReadTrack(_file.PathData);
  if (!client || data.empty()) {
    engine::Log::error("Failed to share custom track: the level file of '" + name + "' was not read");
    giveUp(name);
    if (EditorTrackSharingPopup* sharing = _etsp.get()) sharing->Close();
    return;
  }
  // Class, biome and track type go out as the numbers of their enums, so renumbering an enum
  // changes what the server is told.
  ServerFields fields{{"player", playerId()},
                      {"slot", std::to_string(slot)},
                      {"name", name},
                      {"data", data},
                      {"cls", std::to_string(static_cast<int>(_file.SafeCustomTrackData.CarRating))},
                      {"stadium", std::to_string(static_cast<int>(_file.CustomTrackData.BiomeType))},
                      {"tt", std::to_string(static_cast<int>(_file.CustomTrackData.TrackType))},
                      {"tags", tags}};
  engine::Ptr<EditSettingsPopup> self(this);
  client->Request(kPublish, std::move(fields), [self, slot, name, reupload, giveUp](const std::string& reply) {
    EditSettingsPopup* p = self.get();
    // Without the popup the outcome is still recorded; only the window's part is left out.
    EditorTrackSharingPopup* sharing = p ? p->_etsp.get() : nullptr;
    try {
      // Throws on a reply without a version, so the lines after it run only for a confirmed
      // publication.
      std::string version = publishedVersion(reply);
      // Only a reply that reads puts the track into the slots file.
      if (!reupload) WriteSlot(slot, name);
      if (sharing) sharing->UnlockCopyLink(mapLink(slot), version, false);
      engine::Log::info("Shared map " + name + ". Resp: " + reply);
    } catch (const std::exception& e) {
      if (reupload)
        engine::Log::error(std::string("Failed to share custom track: ") + e.what());
      else
        engine::Log::error("Failed to share custom track:\r\n                    Response: " + reply +
                           ",\r\n                    Excp: " + e.what());
      giveUp(name);
      if (sharing) sharing->Close();
    }
  });
}

void EditSettingsPopup::Reupload() {
  MessageYesNoPanel* dialog = MessageYesNoPanel::Instance.get();
  if (!dialog) return;
  engine::Ptr<EditSettingsPopup> self(this);
  if (fileExists(LocalPaths::GetEditorShadowPath(_file.Name))) {
    dialog->Open(
        MessageYesNoPanel::MessageYesNoType::ReuploadTrack,
        [self] {
          EditSettingsPopup* p = self.get();
          if (!p) return;
          // Looked up when the player confirms, as the track may have been withdrawn while the
          // question was open.
          int slot = CheckFileSlot(p->_file.Name);
          if (slot == -1) {
            engine::Log::error("Map not shared");
            return;
          }
          // Stays without a value when there is no sharing window to take new tags from.
          std::optional<std::string> tags;
          if (EditorTrackSharingPopup* sharing = p->_etsp.get()) tags = sharing->NewTagsStr;
          // The slot is not fresh, so a failed upload leaves it with the track that is already
          // published.
          p->sendPublication(slot, tags, false, true);
        },
        [] {}, [] {});
    return;
  }
  dialog->Open(
      MessageYesNoPanel::MessageYesNoType::EditorTrackNotFinished,
      [self] {
        if (EditSettingsPopup* p = self.get()) p->Play();
      },
      [] {}, [] {});
}

void EditSettingsPopup::OpenSharedMap() {
  engine::Ptr<EditSettingsPopup> self(this);
  const int slot = CheckFileSlot(_file.Name);
  if (slot == -1) {
    engine::Log::error("Map not shared");
    return;
  }
  // The window opens at once; its link is unlocked later, when the server's copy has arrived.
  openSharing(slot, false);
  // The save comes before the fetch, since the comparison in the reply reads the level file from
  // disk.
  ApplySettings([self, slot](bool) {
    EditSettingsPopup* p = self.get();
    ServerScript* client = ServerScript::Instance.get();
    if (!p || !client) return;
    client->Request(kFetch, ServerFields{{"slot", std::to_string(slot)}, {"owner", playerId()}},
                    [self, slot](const std::string& reply) {
                      EditSettingsPopup* q = self.get();
                      if (!q) return;
                      auto j = engine::parseJson(reply, "shared track reply");
                      if (!j || !j->is_object() || !j->contains("data") || !j->contains("v")) {
                        engine::Log::error("EditSettingsPopup: the reply to 202 holds no \"data\" and \"v\": " +
                                           reply.substr(0, 200));
                        return;
                      }
                      // Tells the sharing window whether the local file has moved away from what
                      // is published.
                      bool differs = q->CheckExistingSlotDifference(engine::jsonAsText((*j)["data"]));
                      if (EditorTrackSharingPopup* sharing = q->_etsp.get())
                        sharing->UnlockCopyLink(mapLink(slot), engine::jsonAsText((*j)["v"]), differs);
                    });
  });
}

void EditSettingsPopup::DeleteTrackOnServer() {
  // Copied, as _file may describe another track when the reply arrives.
  const std::string name = _file.Name;
  const int slot = CheckFileSlot(name);
  if (slot == -1) {
    engine::Log::info("Map not shared");
    return;
  }
  ServerScript* client = ServerScript::Instance.get();
  if (!client) return;
  engine::Ptr<EditSettingsPopup> self(this);
  client->Request(kDelete, ServerFields{{"player", playerId()}, {"slot", std::to_string(slot)}},
                  [self, slot, name](const std::string& reply) {
                    // Only the exact text "ok" frees the slot. After any other reply the local
                    // entry must stay, or a new track could be given a slot that is still in use.
                    if (reply != "ok") {
                      engine::Log::error("EditSettingsPopup: the server kept slot " + std::to_string(slot) + " of '" +
                                         name + "'; the track stays published. Response: " + reply.substr(0, 200));
                      return;
                    }
                    DeleteSlotLocally(slot, name);
                    EditSettingsPopup* p = self.get();
                    // The entry is removed even without the popup, which is refreshed only while
                    // it is open and still shows this track.
                    if (p && p->IsOpen() && p->_file.Name == name) p->ReInit();
                  });
}

int EditSettingsPopup::CheckFileSlot(const std::string& trackName) { return SlotsFile::FindInFile(trackName); }

// The file decides: the manager marks the slot only after the entry has been written, so a failed
// write leaves it unchanged.
void EditSettingsPopup::WriteSlot(int slot, const std::string& name) {
  if (!SlotsFile::AppendToFile(slot, name)) return;
  if (ServerTracksManager* stm = ServerTracksManager::Get()) stm->FillSlot(slot);
}

// The same order as in WriteSlot: the slot becomes free only once its entry is out of the file, so
// no other track is given a number the file still assigns to this one.
void EditSettingsPopup::DeleteSlotLocally(int slot, const std::string& name) {
  if (!SlotsFile::RemoveFromFile(slot, name)) return;
  if (ServerTracksManager* stm = ServerTracksManager::Get()) stm->FreeUpSlot(slot);
}

// Compares the whole text exactly, so a single differing character counts as a change.
bool EditSettingsPopup::CheckExistingSlotDifference(const std::string& oldData) const {
  return oldData != TrackReaderWriter::ReadTrack(_file.PathData);
}
