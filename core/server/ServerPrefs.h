#pragma once
// The profile's synchronisation with the server at login: the rebuild of current-format texts from
// older keys, the whole-profile send for a profile the server lacks, the server's values written over
// the local ones through a fixed key map, and the one-time conversion of older reward flags.
// After the login each owner (inventory, wallet, fuel, ...) stores and sends its own changes.
#include <string>
#include <string_view>
#include <vector>

#include "core/server/ServerScript.h"
#include "engine/base/Event.h"
#include "engine/codecs/Json.h"

class ServerPrefs {
 public:
  // Sent by name in "reason" beside "money3".
  enum class GoldSendingReason { init = 0, pack = 1, finish = 2, revard = 3, questReward = 4 };
  static const char* ToString(GoldSendingReason reason);

  // One pair of the key map: server profile key, stored key, whether it is stored as an integer.
  struct KeyPair {
    std::string_view server;
    std::string_view client;
    bool integer;
  };
  // The key map, in its fixed order.
  static const std::vector<KeyPair>& serverKeyClientKey();
  // The pair of a server key or of a stored key; nullptr when the map has none.
  static const KeyPair* ByServerKey(std::string_view serverKey);
  static const KeyPair* ByClientKey(std::string_view clientKey);

  // Set once the login reply has been applied (or the whole profile queued); never cleared. Every
  // time it is set, `OnPrefsApplied` is raised: a wallet that outlived a session reset reloads then.
  class LoadedFlag {
   public:
    operator bool() const { return value_; }
    LoadedFlag& operator=(bool value);
    // Only for tests, which start each case from a fresh process state; the game never clears it.
    void resetForTests() { value_ = false; }

   private:
    bool value_ = false;
  };
  static LoadedFlag PrefsLoaded;
  static engine::Event<> OnPrefsApplied;
  // Set by `WritePrefs`: without internet there is no login, and the profile's readers load once
  // the local profile has been rebuilt.
  static bool LocalPrefsWritten;

  // The rebuild of the current-format texts from older keys; a stored current-format value is never
  // overwritten.
  static void WritePrefs();
  // Request 700 with the whole local profile, reason `init`.
  static void SendDefaultPrefs();
  // The login reply's "r": profile values through the key map ("registerTime" is skipped).
  static void LoadServerPrefs(const engine::Json& r);
  static void GetClientKeys(const std::string& key, const engine::Json& value);
  // An empty, "0" or "-1" value keeps the local one; an integer key whose value is no integer is
  // skipped with a warning.
  static void SetPrefs(const std::string& clientKey, const std::string& serverValue);
  // The login reply's "up": the per-car records (an object, or a text holding one).
  static void LoadPrefsConfigs(const engine::Json& up);
  // The one-time conversion of older career reward flags into "open_rewards".
  static void SendRewards();

  static std::string GetOldRewards();
  // One field per record of a per-car text ("c3;1;0;2;0;0," gives c3 = "1;0;2;0;0").
  static void GetCarsConfigs(ServerFields& fields, const std::string& text);
  static int Def_GetGold();
  static int Def_GetNuts();
  static int Def_GetBucks();
  static std::string Def_GetBoughtCars();
  static std::string Def_GetBoughtTunes();
  struct CarsConfigs {
    std::string customizations;  // "cars_customizations"
    std::string boughts;         // "cars_boughts"
    std::string ratings;         // "cars_ratings"
  };
  static CarsConfigs Def_GetCarsConfigs();

  // Request 700 with these fields through the live server client (a warning when there is none).
  static void SendProfile(ServerFields fields, ServerCallback cb = {});
};
