// The start-up half of the loading screen: the login request and the application of its reply.
#include <exception>

#include "core/config/CarParts.h"
#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "core/platform/LoadingScreenGameParams.h"
#include "core/platform/PlatformGlobals.h"
#include "core/profile/PlayerInventory.h"
#include "core/server/DefaultValues.h"
#include "core/server/ServerPrefs.h"
#include "core/server/ServerScript.h"
#include "core/services/AnalyticsSender.h"
#include "core/startup/ConnectionErrorHandler.h"
#include "core/startup/LoadingScreen.h"
#include "core/startup/VersionHolder.h"
#include "editor/sharing/ServerTracksManager.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/device/Device.h"
#include "engine/storage/KeyValueStore.h"
#include "progression/Tutorial.h"
#include "race/ghosts/ShadowDataConverter.h"

using engine::Log;

namespace {

// The value of a key as text; GameError when the object lacks it.
std::string required(const engine::Json& object, const char* key) {
  // A missing key ends in an exception that names it. At the top level of Login39 that rejects the
  // whole reply, while inside the record and slot loops it costs only the one item.
  auto it = object.find(key);
  if (it == object.end()) throw engine::GameError(std::string("no \"") + key + "\"");
  return engine::jsonAsText(*it);
}

// Goes through the text form, so 5 and "5" both read as 5 while "x" throws. An absent key already
// throws in required.
template <class T>
T requiredNumber(const engine::Json& object, const char* key) {
  std::string text = required(object, key);
  T value{};
  if (!engine::text::tryParse(text, value))
    throw engine::GameError(std::string("\"") + key + "\" is no integer: " + text);
  return value;
}

// Takes a flag as a JSON boolean, a number or a text: true, 1 and "1" are true, 0 is false. Text
// other than the three spellings below counts as false and raises no error.
bool readBool(const engine::Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) return value.get<double>() != 0;
  std::string text = engine::jsonAsText(value);
  return text == "true" || text == "True" || text == "1";
}

// A value that is an array, or a text holding one; nothing otherwise.
std::optional<engine::Json> arrayOf(const engine::Json& value, const char* what) {
  if (value.is_array()) return value;
  if (value.is_string()) {
    // The text has to parse to an array. Both "nope" and a text holding an object end in nullopt,
    // on which InitSlots keeps its present slots.
    auto parsed = engine::parseJson(value.get<std::string>(), what);
    if (parsed && parsed->is_array()) return parsed;
  }
  return std::nullopt;
}

// An owned-flags text: '1' at the item's index. An index past the end is not owned.
bool owned(const std::string& flags, int index) {
  // In "010" index 1 is owned, 0 and 2 are not. The bounds come first because the text may be
  // shorter than the index.
  return index >= 0 && static_cast<std::size_t>(index) < flags.size() && flags[static_cast<std::size_t>(index)] == '1';
}

bool validItemId(int id) { return id >= 0 && id <= PlayerInventory::kMaxItems; }

}  // namespace

// Scans the text instead of parsing it, because it must also work on a reply that is no valid
// JSON. Each round copies everything up to the value, writes the mask in its place and goes on
// behind the value.
std::string LoadingScreen::MaskToken(std::string_view text) {
  static constexpr std::string_view kKey = "\"token\"";
  std::string out;
  std::size_t pos = 0;
  for (;;) {
    std::size_t at = text.find(kKey, pos);
    if (at == std::string_view::npos) break;
    std::size_t i = at + kKey.size();
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    // Without a colon the match is a value or the end of the text, not a member name. It is copied
    // as it stands.
    if (i >= text.size() || text[i] != ':') {
      out.append(text.substr(pos, i - pos));
      pos = i;
      continue;
    }
    ++i;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    out.append(text.substr(pos, i - pos));
    std::size_t end = i;
    if (end < text.size() && text[end] == '"') {
      // A backslash skips two characters in the loop below, so an escaped quote does not end the
      // value and "a\"b" is masked whole.
      ++end;
      while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
      // Steps over the closing quote. A truncated reply has none, and the two-character jump may
      // even have passed the end, so the position is set to the text's size and the rest counts as
      // token.
      end = end < text.size() ? end + 1 : text.size();
      out += "\"***\"";
    } else {
      while (end < text.size() && text[end] != ',' && text[end] != '}') ++end;
      // An empty value, as in {"token":}, has nothing to hide and gets no mask.
      if (end > i) out += "***";
    }
    pos = end;
  }
  out.append(text.substr(std::min(pos, text.size())));
  return out;
}

// The reply carries the session token that Login39 keeps in secret_token, so it is masked before
// it goes into the line.
std::string LoadingScreen::LoginFailureText(const std::string& reply, const std::string& error) {
  return engine::text::format("Failed to login: {0}\r\n                    Error: {1}", MaskToken(reply), error);
}

void LoadingScreen::CheckGameVersion() {
  VersionHolder* holder = _versionHolder.get();
  if (!holder) Log::error("LoadingScreen: no version holder");
  _gameVersion = holder ? holder->Version_Number : std::string();
  auto parts = engine::text::split(_gameVersion, '.');
  _buildNumber.reset();
  if (parts.size() > 3) _buildNumber = parts[3];
  engine::KeyValueStore::global().setString("game_version", _gameVersion);
}

// Ties failures reported by the server client to the start-up dialogs. The ids are kept because
// unbindStartupErrors needs them to take the subscriptions off again.
void LoadingScreen::bindStartupErrors() {
  ServerScript* client = ServerScript::Instance.get();
  if (!client) {
    Log::error("LoadingScreen: no server client to watch");
    return;
  }
  networkErrorListener_ = client->OnNetworkError.subscribe(*this, &ConnectionErrorHandler::LoginFailed);
  // An error status on the login would otherwise leave the player on the loading screen with nothing
  // to press; 406 has its own dialog.
  httpErrorListener_ = client->OnHttpError.subscribe(*this, [](int code, long status) {
    if (code == 1 && status != 406) ConnectionErrorHandler::LoginFailed();
  });
  protocolErrorListener_ = client->OnProtocolError.subscribe(*this, &ConnectionErrorHandler::GameNeedsUpdate);
}

// Takes off the two listeners that lead to LoginFailed. The protocol listener stays subscribed, so
// a later request can still open the update dialog.
void LoadingScreen::unbindStartupErrors() {
  if (ServerScript* client = ServerScript::Instance.get()) {
    client->OnNetworkError.unsubscribe(networkErrorListener_);
    client->OnHttpError.unsubscribe(httpErrorListener_);
  }
  networkErrorListener_ = httpErrorListener_ = 0;
}

void LoadingScreen::GetPlayerID() {
  ServerPrefs::WritePrefs();
  ServerScript* client = ServerScript::Instance.get();
  // Playing offline brings no reply to apply, so Login39 is skipped with all its steps and this
  // path leaves PrefsLoaded alone. WritePrefs above has run in either case.
  if (client && client->workWithoutInternet) {
    LoadMenuOrTutorial();
    return;
  }
  ServerScript::PlayerUID = PlatformGlobals::SN ? PlatformGlobals::SN->playerUID() : std::string();
  Login();
}

void LoadingScreen::Login() {
  ServerScript* client = ServerScript::Instance.get();
  if (!client) {
    Log::error("LoadingScreen: no server client to log in with");
    return;
  }
  // An unset _buildNumber leaves "b" out of the request: version "1.2.3" sends only uid, v and pt.
  ServerFields fields{{"uid", ServerScript::PlayerUID},
                      {"v", _gameVersion},
                      {"b", _buildNumber},
                      {"pt", std::to_string(engine::Device::info().platform)}};
  // The reply can arrive after this component is gone. The Ptr then yields null and the reply is
  // dropped.
  engine::Ptr<LoadingScreen> self = this;
  client->Request(1, std::move(fields), [self](const std::string& reply) {
    LoadingScreen* screen = self.get();
    if (!screen) return;
    // Login39 reports an unusable reply by throwing. A retry ends up in this same callback, so
    // each further bad reply is logged and followed by another login.
    try {
      screen->Login39(reply);
    } catch (const std::exception& e) {
      Log::error(LoginFailureText(reply, e.what()));
      screen->startRoutine(screen->LoginAgainLater(), "LoginAgain");
    }
  });
}

engine::Routine LoadingScreen::LoginAgainLater() {
  co_await engine::waitSeconds(kLoginRetryDelay);
  Login();
}

// A throw part-way leaves what was already set in place, and the next login applies its reply from
// the top. The steps therefore have to bear being run more than once.
void LoadingScreen::Login39(const std::string& reply) {
  auto parsed = engine::parseJson(reply, "login reply");
  if (!parsed || !parsed->is_object()) throw engine::GameError("the reply is not a JSON object");
  const engine::Json& j = *parsed;

  // Both members are read before either is stored, so a reply lacking one changes neither PlayerID
  // nor secret_token.
  int id = requiredNumber<int>(j, "id");
  std::string token = required(j, "token");
  ServerScript::PlayerID = id;
  if (ServerScript* client = ServerScript::Instance.get()) client->secret_token = token;
  Log::info("Your player id: " + std::to_string(id));

  if (j.contains("shdws")) GetRecordsFromServer(engine::jsonAsText(j["shdws"]));
  // The register time in "r" is taken only along with "t". A reply without "t" leaves UTG as it
  // was.
  if (j.contains("t")) {
    UTG.emplace();
    UTG->UpdateDeltaUnix(requiredNumber<std::int64_t>(j, "t"));
    if (j.contains("r")) UTG->SetRegisterTime(j["r"]);
  }
  if (j.contains("top100_en")) Top100Enabled = readBool(j["top100_en"]);
  if (j.contains("rate_us_timeout")) {
    int timeout = 0;
    // A timeout that is no number is ignored, whereas a bad "id" or "t" rejects the reply.
    if (engine::text::tryParse(engine::jsonAsText(j["rate_us_timeout"]), timeout)) DefaultValues::RATE_US_TIMEOUT = timeout;
  }
  InitSlots(j);

  bool needPrefs = j.contains("need_prefs") && readBool(j["need_prefs"]);
  Log::info(engine::text::format("Need to send prefs to the server: {0}", needPrefs ? "True" : "False"));
  // Decides whose profile counts. With need_prefs the device sends its own and "up" and "r" are
  // not loaded; otherwise the server's values replace the local ones, so a cur_gold of 40 becomes
  // 900 when "r" holds "money3":"900".
  if (needPrefs) {
    ServerPrefs::SendDefaultPrefs();
    ServerPrefs::PrefsLoaded = true;
    Log::info("Server fiels are empty. Sending default data");
  } else {
    if (j.contains("up")) ServerPrefs::LoadPrefsConfigs(j["up"]);
    if (j.contains("r")) ServerPrefs::LoadServerPrefs(j["r"]);
    ServerPrefs::PrefsLoaded = true;
  }
  ServerPrefs::SendRewards();
  // Reads the ownership flags from the key-value store, so it follows the step above that can
  // write a server profile there.
  ValidateRewards();
  PlayerInventory::InitPrefs();
  AnalyticsSender::LoginEvent();
  LoadMenuOrTutorial();
}

void LoadingScreen::GetRecordsFromServer(const std::string& text) {
  // Text this short, such as "[]", cannot hold a record. It returns without a warning and keeps
  // the present Shadows.
  if (text.size() < 4) return;
  auto records = engine::parseJson(text, "shdws");
  if (!records || !records->is_array()) {
    Log::warning("Login reply: \"shdws\" is not a JSON array; the own records stay as they were");
    return;
  }
  // Collected aside, so Shadows keeps its old records until the loop is through and is then
  // replaced as a whole, not merged.
  std::map<std::string, TrackSaveRun> shadows;
  for (const engine::Json& item : *records) {
    try {
      if (!item.is_object()) throw engine::GameError("not an object");
      std::string key = required(item, "slot");
      std::string len = required(item, "len");
      std::string score = required(item, "score");
      // A score of "0" marks a race: len "12345" becomes the time 123.45. With len "0" and score
      // "870" it is a drift record of 870.
      TrackType tt = score != "0" ? TrackType::Drift : TrackType::Race;
      TrackSaveRun run;
      run.Record = ShadowDataConverter::GetRecordFromServer(tt, len == "0" ? score : len);
      run.EntryRole = EntryRole::Record;
      run.CarSkin = ShadowDataConverter::GetCarSkinFromString(required(item, "car"));
      run.CarRating = requiredNumber<int>(item, "rating");
      // The first record of a slot wins, whichever of the two is better.
      if (shadows.count(key)) {
        Log::warning("Login reply: a second own record for slot \"" + key + "\" is skipped");
        continue;
      }
      shadows.emplace(std::move(key), std::move(run));
    } catch (const std::exception& e) {
      Log::warning(std::string("Login reply: an own record that does not read is skipped: ") + e.what());
    }
  }
  Shadows = std::move(shadows);
}

void LoadingScreen::InitSlots(const engine::Json& reply) {
  auto* params = dynamic_cast<LoadingScreenGameParams*>(&PlatformGlobals::GPS());
  if (!params || !params->STM) {
    Log::error("LoadingScreen: no shared-track slot manager");
    return;
  }
  ServerTracksManager& stm = *params->STM;
  // A bad "avail_maps" is not caught here: it leaves through Login39 and makes the login start
  // again, while a bad slot below is only skipped.
  if (reply.contains("avail_maps")) stm.SetAvTracks(requiredNumber<int>(reply, "avail_maps"));
  if (reply.contains("maps")) {
    auto maps = arrayOf(reply["maps"], "maps");
    if (!maps) {
      Log::warning("Login reply: \"maps\" is not a JSON array; the shared-track slots stay as they were");
    } else {
      // A reply applied again (a retry, a session reset) lists the same slots again.
      stm._filledSlots.clear();
      stm._sharedTracksNames.clear();
      for (const engine::Json& element : *maps) {
        try {
          engine::Json entry = element;
          // An element may itself be a text holding JSON. If it does not parse, a null value takes
          // its place and the object test rejects it.
          if (entry.is_string()) entry = engine::parseJson(entry.get<std::string>(), "maps element").value_or(engine::Json());
          if (!entry.is_object()) throw engine::GameError("not an object");
          int slot = requiredNumber<int>(entry, "slot");
          std::string name = required(entry, "name");
          // Slot and name are both read before the first push, so a bad element cannot leave the
          // two lists with different lengths. The same position in both belongs to one slot.
          stm._filledSlots.push_back(slot);
          stm._sharedTracksNames.push_back(std::move(name));
        } catch (const std::exception& e) {
          Log::warning(std::string("Login reply: a shared-track slot that does not read is skipped: ") + e.what());
        }
      }
    }
  }
  stm.CheckForMissingTracks();
}

void LoadingScreen::ValidateRewards() {
  UnvalidRewards.clear();
  auto& store = engine::KeyValueStore::global();
  const std::string openRewards = store.getString("open_rewards");
  const std::string boughtCars = store.getString("bought_cars");
  auto tunes = engine::text::split(store.getString("bought_tunes"), ';');
  // Padded so that the three references below exist even for an empty store. A missing group is an
  // empty flags text, in which nothing is owned.
  tunes.resize(std::max<std::size_t>(tunes.size(), 3));
  const std::string& colourFlags = tunes[0];
  const std::string& wheelFlags = tunes[1];
  const std::string& signFlags = tunes[2];

  std::vector<std::vector<std::string>> entries;
  // "3;0;2,5;1" becomes {3, 0, 2} and {5, 1}: the cup's list id, then the indexes of its opened
  // rewards.
  for (const std::string& entry : engine::text::split(openRewards, ',')) entries.push_back(engine::text::split(entry, ';'));

  auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  auto* cars = ConfigContainer::GetConfigFile<CarsContainer>();
  auto* decals = ConfigContainer::GetConfigFile<ColorsContainer>();
  if (!levels) return;
  auto check = [&](RewardType type, int id, const std::string& flags) {
    if (!validItemId(id)) {
      Log::warning("ValidateRewards: item id " + std::to_string(id) + " is outside the inventory; skipped");
      return;
    }
    if (!owned(flags, id)) UnvalidRewards.push_back({type, id});
  };
  for (const LevelsList& cup : levels->LevelsLists) {
    const std::string listId = std::to_string(cup.ListID);
    const std::vector<std::string>* entry = nullptr;
    for (const auto& e : entries)
      if (!e.empty() && e[0] == listId) {
        entry = &e;
        break;
      }
    if (!entry || entry->size() < 2) continue;
    for (std::size_t k = 1; k < entry->size(); ++k) {
      int index = 0;
      if (!engine::text::tryParse((*entry)[k], index)) {
        Log::warning("ValidateRewards: reward \"" + (*entry)[k] + "\" of cup " + listId + " does not read; skipped");
        continue;
      }
      const RewardMedalsPair* reward = engine::checkedAt(cup.Rewards, index);
      if (!reward) {
        Log::warning("ValidateRewards: cup " + listId + " has no reward " + std::to_string(index) + "; skipped");
        continue;
      }
      int id = 0;
      switch (reward->RewardType) {
        case RewardType::Car:
        case RewardType::Wheels:
        case RewardType::Sign:
          if (!engine::text::tryParse(reward->Info, id)) {
            Log::warning("ValidateRewards: reward info \"" + reward->Info + "\" is no item id; skipped");
            // Leaves only the switch; the loop goes on with the cup's next reward.
            break;
          }
          check(reward->RewardType, id,
                reward->RewardType == RewardType::Car ? boughtCars
                : reward->RewardType == RewardType::Wheels ? wheelFlags : signFlags);
          break;
        case RewardType::Paint: {
          // "2_1" means paint 1 of car 2. Ownership is kept by decal, so the paint's name is
          // looked up there: "Flames" as the third decal gives id 2, which the flags "100" do not
          // own.
          auto parts = engine::text::split(reward->Info, '_');
          int carIndex = 0, paintIndex = 0;
          const Car* car = nullptr;
          if (parts.size() == 2 && engine::text::tryParse(parts[0], carIndex) &&
              engine::text::tryParse(parts[1], paintIndex) && cars)
            car = engine::checkedAt(cars->Cars, carIndex);
          const PartLink* paint = car ? engine::checkedAt(car->Paints, paintIndex) : nullptr;
          if (!paint || !decals) {
            Log::warning("ValidateRewards: paint reward \"" + reward->Info + "\" names no car paint; skipped");
            break;
          }
          check(RewardType::Paint, decals->GetPartsIndexByName(paint->name), colourFlags);
          break;
        }
        // Other kinds, such as Bucks, have no owned flag to compare with.
        default: break;
      }
    }
  }
  Log::info(engine::text::format("Unvalidated Rewards found: {0}", static_cast<int>(UnvalidRewards.size())));
}

// Both start-up paths end here, the offline one and the applied login.
void LoadingScreen::LoadMenuOrTutorial() {
  unbindStartupErrors();  // from now on a network failure is only logged
  if (Tutorial::IsTutorialFinished()) {
    LoadMenuHere();
    return;
  }
  if (Tutorial* tutorial = Tutorial::Instance.get()) {
    tutorial->BeginTutorial();
  } else {
    Log::error("LoadingScreen: no tutorial to start; opening the menu");
    LoadMenuHere();
  }
}
