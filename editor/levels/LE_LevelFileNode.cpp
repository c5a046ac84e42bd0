/*
 * Fills one row of the track list from the init record it is sent, and acts on the row's buttons.
 * The init message copies the record, sets the texts and colours, subscribes the buttons and
 * starts a routine that loads the icon over later frames. The settings button first copies the
 * track into the run record and then opens the popup. Deleting goes through the level store, and
 * the row destroys itself when the store reports success. A counter shared by all rows limits how
 * many icons load at once.
 */
#include "editor/levels/LE_LevelFileNode.h"

#include <any>

#include "core/config/ConfigContainer.h"
#include "core/config/InterfaceConfig.h"
#include "editor/kit/vornUI_TreeBrowser.h"
#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/levels/LE_ExtensionInterface.h"
#include "editor/sharing/EditSettingsPopup.h"
#include "editor/sharing/EditorLevelsLoader.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/Files.h"
#include "race/run/TrackDataBus.h"

// The handler is registered in the constructor, so the message can be sent as soon as the
// component has been added.
LE_LevelFileNode::LE_LevelFileNode() {
  handleMessage(vornUI_TreeBrowser::kInitNodeMessage, [this](const engine::MessageArgs& args) {
    // any_cast on a pointer gives null for a value of another type instead of throwing, so a
    // missing argument and a wrong one both end in the error below.
    const auto* init = args.empty() ? nullptr : std::any_cast<SendMessageInitData>(&args.front());
    if (!init) {
      engine::Log::error("LE_LevelFileNode: vornUI_TreeBrowser_InitNode: expected p_data to be a "
                         "LE_LevelFileNode.SendMessageInitData!");
      return;
    }
    this->init(*init);
  });
}

void LE_LevelFileNode::onDestroy() {
  // The widgets are held by engine::Ptr and may be gone before this component, hence the null
  // check.
  if (engine::Button* b = _loadEditor.get()) b->onClick().unsubscribe(settingsListener_);
  if (engine::Button* b = m_deleteBtn.get()) b->onClick().unsubscribe(deleteListener_);
}

// May run again on the same row: each listener is dropped before a new one is added, so one click
// does not act twice.
void LE_LevelFileNode::init(const SendMessageInitData& init) {
  data = init;
  file = init._file;
  if (engine::Text* t = m_text.get()) t->text = data.m_text;
  data.m_isSelected ? ShowSelection() : HideSelection();
  ShowNewClass();
  if (engine::Button* b = _loadEditor.get()) {
    b->onClick().unsubscribe(settingsListener_);
    settingsListener_ = b->onClick().subscribe(*this, [this] { openSettings(); });
  }
  if (engine::Button* b = m_deleteBtn.get()) {
    b->onClick().unsubscribe(deleteListener_);
    // The callback is read from `data` at the time of the click, so it is the one of the latest
    // init.
    deleteListener_ = b->onClick().subscribe(*this, [this] {
      if (data.m_onDelete) data.m_onDelete(data.m_id);
    });
  }
  // The row counts as having no icon until the routine has a decoded picture.
  m_isIconLoaded = false;
  if (engine::GameObject* overlay = m_iconOverlay.get()) overlay->setActive(true);
  std::string jpg = data.m_iconPath;
  // The record names "Hill.png" while saving writes "Hill.jpg", so the last four characters are
  // swapped; another ending is left as it is.
  if (jpg.ends_with(".png")) jpg.replace(jpg.size() - 4, 4, ".jpg");
  if (!jpg.empty()) startRoutine(loadIcon(UtilityPlatformIO::FixFilePath(jpg)), "LoadIcon");
}

// The run record is filled first, so it already describes this track when the popup is set up, and
// even when there is no popup.
void LE_LevelFileNode::openSettings() {
  LoadDataInDataBus();
  EditSettingsPopup* popup = EditSettingsPopup::Instance.get();
  if (!popup) {
    engine::Log::error("LE_LevelFileNode: no track settings popup to open for '" + file.Name + "'");
    return;
  }
  popup->Node = this;
  popup->SetUp(file, this);
}

void LE_LevelFileNode::LoadDataInDataBus() {
  TrackData& run = TrackDataBus::Instance().Data;
  run.TrackName = data.m_text;
  run.TrackID = -1;
  run.CustomData = file.CustomTrackData;
  run.SafeCustomData = file.SafeCustomTrackData;
}

void LE_LevelFileNode::ShowNewClass() {
  // Both values come from `file`, so init has to assign that before it calls this method.
  const CarRatingLetter letter = file.SafeCustomTrackData.CarRating;
  const TrackType type = file.CustomTrackData.TrackType;
  if (engine::Text* t = _className.get()) t->text = ToString(letter);
  const InterfaceConfig* ui = ConfigContainer::GetConfigFile<InterfaceConfig>();
  // Without the interface config the letter's text is still set, but colours and icon keep what
  // they had.
  if (!ui) return;
  const engine::Color classColor = ui->GetColorByClass(letter);
  for (auto& g : _classColors)
    if (engine::Graphic* graphic = g.get()) graphic->color = classColor;
  if (engine::RawImage* icon = _trackTypeIcon.get()) {
    const TexureRef* ref = ui->GetTrackTypeIcon(type);
    icon->setTexture(ref ? ref->texture2D() : nullptr);
  }
  const std::vector<engine::Color> typeColors = ui->GetTrackTypeColors(type);
  // Stops at the shorter list: with three graphics and two colours the third graphic keeps its
  // colour.
  for (std::size_t i = 0; i < _trackTypeColors.size() && i < typeColors.size(); ++i)
    if (engine::Graphic* graphic = _trackTypeColors[i].get()) graphic->color = typeColors[i];
}

void LE_LevelFileNode::DeleteNode() {
  LE_LevelDatabase_Default& store = LE_ExtensionInterface::FileSelectionInstance().LevelDB;
  // The callback holds an engine::Ptr rather than `this`, so it finds null if the row is gone by
  // the time the store answers.
  engine::Ptr<LE_LevelFileNode> self(this);
  auto done = [self](bool deleted) {
    if (deleted)
      if (LE_LevelFileNode* node = self.get()) engine::GameObject::destroy(node->gameObject());
  };
  // With a loader present its list is passed along, so the store can take the track out of that
  // list as well.
  if (EditorLevelsLoader* list = EditorLevelsLoader::Instance.get())
    store.Delete(list->LevelFiles, file, done);
  else
    store.Delete(file, done);
}

void LE_LevelFileNode::ShowSelection() {
  if (engine::GameObject* s = m_selectionImage.get()) s->setActive(true);
}

void LE_LevelFileNode::HideSelection() {
  if (engine::GameObject* s = m_selectionImage.get()) s->setActive(false);
}

// The address is taken by value because the routine outlives the call that started it. Nothing
// suspends between leaving the wait loop and raising the counter, so two waiting rows cannot both
// take the last place.
engine::Routine LE_LevelFileNode::loadIcon(std::string address) {
  while (s_streams >= MAX_STREAMS) co_await engine::nextFrame();
  // Taken until the routine ends, also when the entry goes while its request runs.
  struct Stream {
    Stream() { ++s_streams; }
    ~Stream() { --s_streams; }
  } stream;
  co_await engine::nextFrame();  // a file request completes on a later frame
  engine::FileResult r = engine::FileRequest::get(address);
  auto icon = r.ok ? engine::Texture2D::fromImage(r.bytes, file.Name) : nullptr;
  // Covers a failed request and bytes that are not a picture; returning here also gives the place
  // back.
  if (!icon) co_return;  // no icon: the overlay stays
  if (engine::RawImage* image = m_iconImage.get()) image->setTexture(icon);
  if (engine::GameObject* overlay = m_iconOverlay.get()) overlay->setActive(false);
  m_isIconLoaded = true;
}
