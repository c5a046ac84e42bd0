#pragma once
// The game's process-wide state, reachable from one place. A session reset destroys the persistent
// scene objects but keeps all of this (the login then fills it anew): the player's server identity,
// the profile's loaded flag, the run record, the shared-track slot manager, the last shared track, the
// inventory, the text table, the records of the current run, whether the launch link was taken. Tests start every case from a fresh process with Reset().
#include "core/platform/LoadingScreenGameParams.h"
#include "race/run/TrackDataBus.h"

class PlayerWallet;

class ProcessState {
 public:
  static TrackData& RunRecord() { return TrackDataBus::Instance().Data; }
  // The game-parameters object; nullptr before the boot installs it.
  static LoadingScreenGameParams* GameParams();
  // The shared-track slot manager; nullptr before the boot installs the game parameters.
  static ServerTracksManager* Slots();
  static PlayerWallet* Wallet();

  // Everything above back to the state of a process that has not booted: no player id or token, the
  // profile not loaded, an empty run record, inventory and text table, no game parameters, no level
  // file, records, shared track or extension handlers, the launch link not taken, the default
  // rate-prompt interval. Stored settings and the
  // engine are the caller's.
  static void Reset();
};
