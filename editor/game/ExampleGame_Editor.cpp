#include "editor/game/ExampleGame_Editor.h"

#include "core/startup/LoadingScreen.h"
#include "core/ui/MessagePanel.h"
#include "core/ui/MessageYesNoPanel.h"
#include "editor/kit/LE_LevelEditorMain.h"
#include "editor/kit/LE_LogicLevel.h"
#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/levels/LE_ExtensionInterface.h"
#include "engine/base/Log.h"
#include "engine/camera/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "progression/career/NamesRetriever.h"
#include "race/records/SaveLoadSystem.h"
#include "race/run/Finish.h"
#include "race/run/StartRace.h"
#include "race/run/TrackDataBus.h"

engine::Ptr<ExampleGame_Editor> ExampleGame_Editor::S;

namespace {
constexpr float kLateLoadDelay = 0.3f;  // s of scaled time before a handed level is built

LE_LevelEditorMain* editorMain() { return LE_LevelEditorMain::Instance.get(); }

// A scene object by its path from a root ("Objects/PlayerStartPosition").
engine::GameObject* findPath(std::string_view path) {
  std::size_t slash = path.find('/');
  engine::GameObject* at = engine::GameObject::find(path.substr(0, slash));
  while (at && slash != std::string_view::npos) {
    path.remove_prefix(slash + 1);
    slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    engine::GameObject* child = nullptr;
    for (engine::Transform* c : at->transform().children())
      if (c->gameObject().activeInHierarchy() && c->gameObject().name() == name) {
        child = &c->gameObject();
        break;
      }
    at = child;
  }
  return at;
}
}  // namespace

std::string ExampleGame_Editor::GetTrackName() {
  return GetTrackName(TrackDataBus::Instance().Data.CustomData.BiomeType);
}

std::string ExampleGame_Editor::GetTrackName(BiomeType biome) { return NamesRetriever::GetBiomeSceneName(biome); }

ExampleGame_Editor::LeaveDecision ExampleGame_Editor::DecideTestDrive(bool savedSinceLastChange, bool keepTrackUnsaved,
                                                                     bool storedVersionExists) {
  if (savedSinceLastChange || keepTrackUnsaved) return LeaveDecision::Go;
  return storedVersionExists ? LeaveDecision::AskToGoOnUnsaved : LeaveDecision::NeverSaved;
}

ExampleGame_Editor::LeaveDecision ExampleGame_Editor::DecideBackToMenu(bool savedSinceLastChange,
                                                                      bool keepTrackUnsaved) {
  return savedSinceLastChange || keepTrackUnsaved ? LeaveDecision::Go : LeaveDecision::AskToGoOnUnsaved;
}

std::string ExampleGame_Editor::MissingRunObjects(bool hasStart, bool hasFinish, TrackType trackType) {
  const bool needsFinish = trackType == TrackType::Race && !hasFinish;
  if (!hasStart && needsFinish) return "START, FINISH";
  if (!hasStart) return "START";
  if (needsFinish) return "FINISH";
  return {};
}

void ExampleGame_Editor::awake() { S = this; }

void ExampleGame_Editor::onDestroy() {
  if (S.raw() == this) S.reset();
}

void ExampleGame_Editor::onEnable() {
  ExampleGame_LoadSave::Init();
  saveListener_ = LE_EventInterface::OnSave.subscribe(*this, [this](const LE_SaveEvent& e) { onSave(e); });
  loadListener_ = LE_EventInterface::OnLoad.subscribe(*this, [this](const LE_LoadEvent& e) { onLoad(e); });
  if (!m_isComingBackFromGame) return;
  m_isComingBackFromGame = false;
  LE_LevelEditorMain* main = editorMain();
  if (!main) {
    engine::Log::error("ExampleGame_Editor: no editor to reload the level into");
    return;
  }
  engine::Ptr<ExampleGame_Editor> self(this);
  main->ExecuteWhenReady([self] {
    ExampleGame_Editor* editor = self.get();
    if (!editor) return;
    const LoadDelegate& load = LE_ExtensionInterface::Load().Delegate();
    if (!load) return;
    load(editor, [self](LevelBytes blocks) {
      if (ExampleGame_Editor* e = self.get(); e && blocks) e->LoadLevelObjects(blocks->first, blocks->second);
    }, true);
  });
}

void ExampleGame_Editor::onDisable() {
  LE_EventInterface::OnSave.unsubscribe(saveListener_);
  LE_EventInterface::OnLoad.unsubscribe(loadListener_);
  saveListener_ = loadListener_ = 0;
}

bool ExampleGame_Editor::savedSinceLastChange() const {
  LE_LevelEditorMain* main = editorMain();
  return m_lastSaveFrame > (main ? main->LastChangeFrame() : 0);
}

bool ExampleGame_Editor::CheckIfCanPlay() {
  const std::string missing = MissingRunObjects(engine::findObjectOfType<StartRace>() != nullptr,
                                                engine::findObjectOfType<Finish>() != nullptr,
                                                TrackDataBus::Instance().Data.CustomData.TrackType);
  if (missing.empty()) return true;
  if (MessagePanel* panel = MessagePanel::Instance.get())
    panel->Open(MessagePanel::MessageType::CantPlayOrSave, "continue", missing);
  return false;
}

void ExampleGame_Editor::Save() {
  if (!CheckIfCanPlay()) return;
  if (LE_LogicLevel* level = LE_LogicLevel::S)
    level->SaveLevel(true);
  else
    engine::Log::error("ExampleGame_Editor: Save: the editor has no level logic yet");
}

void ExampleGame_Editor::OnPlayButtonClick() {
  if (!CheckIfCanPlay()) return;
  LE_LevelEditorMain* main = editorMain();
  const TrackData& run = TrackDataBus::Instance().Data;
  switch (DecideTestDrive(savedSinceLastChange(), main && main->KeepTrackUnsaved, SaveLoadSystem::CheckSaveFile(run.TrackName))) {
    case LeaveDecision::Go:
      TrackDataBus::Instance().Data.TrackLoaderCaller = TrackLoaderCaller::Editor;
      if (LoadingScreen* screen = LoadingScreen::Instance.get()) screen->LoadTrackHere(GetTrackName());
      break;
    case LeaveDecision::AskToGoOnUnsaved:
      askToGoOnUnsaved(&ExampleGame_Editor::OnPlayButtonClick);
      break;
    case LeaveDecision::NeverSaved:
      if (MessagePanel* panel = MessagePanel::Instance.get()) panel->Open(MessagePanel::MessageType::MapIsEmpty, "continue");
      break;
  }
}

void ExampleGame_Editor::OnBackToMenuButtonClick() {
  LE_LevelEditorMain* main = editorMain();
  if (DecideBackToMenu(savedSinceLastChange(), main && main->KeepTrackUnsaved) == LeaveDecision::Go) {
    if (LoadingScreen* screen = LoadingScreen::Instance.get()) screen->LoadMenuHere();
    return;
  }
  askToGoOnUnsaved(&ExampleGame_Editor::OnBackToMenuButtonClick);
}

void ExampleGame_Editor::askToGoOnUnsaved(void (ExampleGame_Editor::*retry)()) {
  MessageYesNoPanel* dialog = MessageYesNoPanel::Instance.get();
  if (!dialog) return;
  engine::Ptr<ExampleGame_Editor> self(this);
  dialog->Open(
      MessageYesNoPanel::MessageYesNoType::SaveLevel,
      [self, retry] {
        if (LE_LevelEditorMain* m = editorMain()) m->KeepTrackUnsaved = true;
        if (ExampleGame_Editor* e = self.get()) (e->*retry)();
      },
      [] {
        if (LE_LevelEditorMain* m = editorMain()) m->KeepTrackUnsaved = false;
      });
}

void ExampleGame_Editor::onSave(const LE_SaveEvent& save) {
  m_lastSaveFrame = engine::Time::frameCount();
  LE_ExtensionInterface::FileSelectionInstance().SelectAndSaveFile(this, save.SavedLevelData, save.SavedLevelMeta,
                                                                   save.RemovedDuplicatesCount);
}

void ExampleGame_Editor::onLoad(const LE_LoadEvent& load) {
  const LoadDelegate& loader = LE_ExtensionInterface::Load().Delegate();
  if (!loader) return;
  loader(this, [load](LevelBytes blocks) {
    if (!blocks) return;
    if (load.LoadLevelDataFromBytesCallback) load.LoadLevelDataFromBytesCallback(blocks->first);
    if (load.LoadLevelMetaFromBytesCallback) load.LoadLevelMetaFromBytesCallback(blocks->second);
  }, false);
}

void ExampleGame_Editor::LoadLevelObjects(engine::Bytes data, std::optional<engine::Bytes> meta) {
  startRoutine(lateLoad(std::move(data), std::move(meta)), "LateLoad");
}

engine::Routine ExampleGame_Editor::lateLoad(engine::Bytes data, std::optional<engine::Bytes> meta) {
  co_await engine::waitSeconds(kLateLoadDelay);
  LE_LevelEditorMain* main = editorMain();
  if (!main) {
    engine::Log::error("ExampleGame_Editor: LoadLevelObjects: no editor to load the level into");
    co_return;
  }
  if (!main->IsReady()) {
    engine::Ptr<LE_LevelEditorMain> waitFor(main);
    co_await engine::waitUntil([waitFor] { return !waitFor || waitFor->IsReady(); });
    main = waitFor.get();
    if (!main) co_return;
  }
  LE_LoadEvent load = main->GetLoadEvent();
  if (load.LoadLevelDataFromBytesCallback) load.LoadLevelDataFromBytesCallback(data);
  if (meta && load.LoadLevelMetaFromBytesCallback) load.LoadLevelMetaFromBytesCallback(*meta);
  co_await engine::endOfFrame();
  if (engine::GameObject* startPosition = findPath("Objects/PlayerStartPosition"))
    if (engine::Camera* cam = engine::Camera::main()) cam->transform().lookAt(startPosition->transform());
  m_lastSaveFrame = engine::Time::frameCount() + 1;
}
