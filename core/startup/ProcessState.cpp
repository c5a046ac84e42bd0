/*
 * Finds the objects behind the process-wide state and puts that state back to how it is before the
 * boot. The lookups hand out borrowed pointers that can be null, so callers test them before use.
 * Reset works through the static state of the separate subsystems, so new static state has to be
 * added there or it carries over from one test to the next.
 */
#include "core/startup/ProcessState.h"

#include "core/localization/Localize.h"
#include "core/platform/PlatformGlobals.h"
#include "core/profile/PlayerInventory.h"
#include "core/profile/PlayerWallet.h"
#include "core/server/DefaultValues.h"
#include "core/server/ServerPrefs.h"
#include "core/server/ServerScript.h"
#include "core/services/AdsCaller.h"
#include "core/services/ObjectsHolderScript.h"
#include "core/services/RewardedIconsResetter.h"
#include "editor/game/EditorObjectClamper.h"
#include "editor/game/ExampleGame_Editor.h"
#include "editor/kit/LE_EventInterface.h"
#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/levels/LE_ExtensionInterface.h"
#include "editor/sharing/ServerTrackLoader.h"
#include "race/records/SaveLoadSystem.h"
#include "race/screens/FinishScreen.h"

// The pointer form of dynamic_cast yields nullptr, where the reference form would throw, if the
// installed object is of another type.
LoadingScreenGameParams* ProcessState::GameParams() {
  return dynamic_cast<LoadingScreenGameParams*>(&PlatformGlobals::GPS());
}

// Null in two cases: no matching parameters object, or one whose STM is still empty.
ServerTracksManager* ProcessState::Slots() {
  LoadingScreenGameParams* params = GameParams();
  return params ? params->STM.get() : nullptr;
}

PlayerWallet* ProcessState::Wallet() { return PlayerWallet::Instance.get(); }

void ProcessState::Reset() {
  ServerScript::PlayerID = 0;
  ServerScript::PlayerUID.clear();
  ServerPrefs::PrefsLoaded.resetForTests();
  ServerPrefs::LocalPrefsWritten = false;
  ServerPrefs::OnPrefsApplied.clear();
  PlayerInventory::Reset();
  // Assigned in place, so references obtained from RunRecord() stay valid and see the fresh
  // values.
  TrackDataBus::Instance().Data = TrackData{};
  PlatformGlobals::SetGPS(nullptr);
  PlatformGlobals::SN = nullptr;
  Localize::Reset();
  LE_ExtensionInterface::Reset();
  LE_EventInterface::Reset();
  ExampleGame_Editor::m_isComingBackFromGame = false;
  EditorObjectClamper::Reset();
  ExampleGame_LoadSave::LEVEL_FILE_NAME.clear();
  SaveLoadSystem::ResetState();
  FinishScreen::TrackFinished = FinishScreen::ShowingScreen = false;  // a run scene's flags
  ServerTrackLoader::ResetForTests();
  ObjectsHolderScript::ResetForTests();
  AdsCaller::ResetForTests();
  RewardedIconsResetter::ResetForTests();
  // The interval is a changeable static, so it is copied back from its constant.
  DefaultValues::RATE_US_TIMEOUT = DefaultValues::DEFAULT_RATE_US_TIMEOUT;
}
