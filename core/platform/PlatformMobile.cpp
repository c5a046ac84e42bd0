#include "core/platform/PlatformMobile.h"

#include <algorithm>


#include "core/data/AuxFunc.h"
#include "core/data/DataUtils.h"
#include "core/services/AdsManager.h"
#include "core/services/AnalyticsManager.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/codecs/Json.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/render/Quality.h"
#include "engine/render/Texture.h"
#include "engine/storage/Files.h"
#include "engine/runtime/Settings.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "engine/storage/KeyValueStore.h"

namespace {
engine::KeyValueStore& store() { return engine::KeyValueStore::global(); }

SystemLanguage deviceLanguage() {
  return parseSystemLanguage(engine::Device::info().systemLanguage).value_or(SystemLanguage::Unknown);
}

constexpr int kIPhonePlatform = 8;  // the runtime platform number of an iPhone
}  // namespace

PlatformMobile::PlatformMobile() {
  auto& s = engine::Settings::global();
  playStoreUrl = s.getString("platform.playStoreUrl");
  otherGameStoreUrl = s.getString("platform.otherGameUrl");
  handleMessage("CMD_buildsig", [this](const engine::MessageArgs&) { engine::Log::info(GetSignatureHash()); });
  handleMessage("CMD_restart", [](const engine::MessageArgs&) {});
  handleMessage("CMD_adsdebug", [](const engine::MessageArgs&) {});
}

PlatformMobile::~PlatformMobile() {
  if (PlatformGlobals::SN == static_cast<IPlatform*>(this)) PlatformGlobals::SN = nullptr;
}

SystemLanguage PlatformMobile::ChooseLanguage(SystemLanguage device) {
  switch (device) {
    case SystemLanguage::Belarusian:
    case SystemLanguage::Russian:
    case SystemLanguage::Ukrainian: return SystemLanguage::Russian;
    case SystemLanguage::French:
    case SystemLanguage::Portuguese:
    case SystemLanguage::Spanish:
    case SystemLanguage::Turkish: return device;
    default: return SystemLanguage::English;
  }
}

std::string PlatformMobile::DeviceLoginId(const std::string& model, const std::string& uniqueId) {
  return "mob@" + AuxFunc::GetMD5(model + uniqueId);
}

void PlatformMobile::awake() {
  if (PlatformGlobals::SN && PlatformGlobals::SN->initialized()) {
    engine::Log::error("Skip awake - nop");
    return;
  }
  PlatformGlobals::SN = this;
  engine::Screen::autorotateToPortrait = false;
  engine::Screen::autorotateToPortraitUpsideDown = false;
  engine::Screen::autorotateToLandscapeLeft = true;
  engine::Screen::autorotateToLandscapeRight = true;
  engine::Screen::orientation = engine::ScreenOrientation::AutoRotation;
  engine::Engine::current().scenes().dontDestroyOnLoad(gameObject());
  _locale = ChooseLanguage(deviceLanguage());
  _locale = static_cast<SystemLanguage>(store().getInt("localeIndex", static_cast<int>(_locale)));
}

void PlatformMobile::start() { startRoutine(StartRoutine(), "StartRoutine"); }

void PlatformMobile::onDestroy() {
  if (PlatformGlobals::SN == static_cast<IPlatform*>(this)) PlatformGlobals::SN = nullptr;
}

engine::Routine PlatformMobile::StartRoutine() {
  if (PlatformGlobals::SN != static_cast<IPlatform*>(this) || _initialized) {
    co_await ReinitRoutine();
    co_return;
  }
  goToMessage = &gameObject();
  if (afterLogin.empty()) engine::Log::error("afterLogin empty");

  _playerUID = std::string();
  initPlatform();
  PlatformGlobals::GPS().SetLocale(_locale);
  _startConfigLoaded = true;

  // On a first run this lasts until the player has answered the consent form or accepted the terms.
  if (usesPublisherServices_) {
    gdprShown = true;
    co_await engine::waitUntil([] { return AdsManager::Ready(); });
    if (AnalyticsManager* analytics = AnalyticsManager::Instance(); analytics && !analytics->m_useAutoInit)
      analytics->Init();
  }

  _connect = true;
  co_await engine::waitSeconds(2.0f);

  co_await SocialSdkStep();
  co_await engine::nextFrame();

  std::string login = store().getString("Login", "nop");
  if (login == "nop" || login == "mob") login = PlatformGlobals::GPS().bestPlatfrom(deviceLanguage());
  co_await engine::nextFrame();

  if (login == "vk") {
    co_return;
  } else if (login == "gpg" || login == "ios") {
    InitAsGoogle(&gameObject(), "LoadDataFromNetwork");
  } else if (login == "mob") {
    runDeviceLoginAs(snType::mobile);
  } else if (login == "apl") {
    runDeviceLoginAs(snType::apple);
  }
}

void PlatformMobile::runDeviceLoginAs(snType kind) {
  _sn = kind;
  goToMessage = &gameObject();
  messageFunc = "LoadDataFromNetwork";
  LoginAsNative();
  initDone();
}

// The start-up scene loaded again after a session reset: hand the surviving login to the new scene.
engine::Routine PlatformMobile::ReinitRoutine() {
  engine::Log::error("Skip start becouse of reinit");
  co_await engine::waitSeconds(5.0f);
  _playerUID = PlatformGlobals::SN ? PlatformGlobals::SN->playerUID() : std::string();
  initDone();
  engine::GameObject::destroy(gameObject());
}

engine::Routine PlatformMobile::SocialSdkStep() {
  auto& sdk = engine::SocialSdk::get();
  if (sdk.isInitialized()) {
    sdk.activateApp();
    co_return;
  }
  sdk.init([] {
    engine::Log::info(std::string("Social SDK initialized: ") +
                      (engine::SocialSdk::get().isInitialized() ? "true" : "false"));
  });
  // The start-up does not wait for the SDK; one that never starts is only reported.
  float deadline = engine::Time::unscaledTime() + kServiceStartTimeout;
  startRoutine(
      [](float until) -> engine::Routine {
        co_await engine::waitUntil([until] {
          return engine::SocialSdk::get().isInitialized() || engine::Time::unscaledTime() >= until;
        });
        if (!engine::SocialSdk::get().isInitialized())
          engine::Log::warning("Social SDK did not start within 10 s; going on without it");
      }(deadline),
      "SocialSdkWatch");
}

MobileBase* PlatformMobile::adapterFor(snType kind) {
  auto it = platforms.find(kind);
  if (it != platforms.end())
    if (auto* m = dynamic_cast<MobileBase*>(it->second.get())) return m;
  auto made = std::make_unique<MobileBase>(this);
  MobileBase* raw = made.get();
  if (it == platforms.end()) {
    platforms.emplace(kind, std::move(made));
  } else {
    _unlistedAdapters.push_back(std::move(made));
  }
  return raw;
}

void PlatformMobile::LoginAsNative() {
  _playerUID = store().getString("mob.uid");
  _secret = store().getString("mob.secret");
  _sn = snType::mobile;
  _po = adapterFor(snType::mobile);
  if (_playerUID->empty()) {
    const auto& info = engine::Device::info();
    std::string joined = info.model + info.uniqueId;
    _playerUID = "mob@" + AuxFunc::GetMD5(joined);
    _secret = AuxFunc::GetBase64(joined);
    store().setString("mob.uid", *_playerUID);
    store().setString("mob.secret", _secret);
  }
  store().setString("login", "mob");
}

void PlatformMobile::initDone() {
  _initialized = true;
  // The login id is the login's only credential and the console shows the log on screen: a short
  // prefix is enough to tell devices apart.
  const std::string& uid = playerUID();
  engine::Log::info("UID:" + uid.substr(0, std::min<std::size_t>(uid.size(), 8)) + "...");
  afterLogin();
}

void PlatformMobile::Init(engine::GameObject* object, std::string method) {
  goToMessage = object;
  messageFunc = std::move(method);
  LoginAsNative();
  initDone();
}

void PlatformMobile::InitAsGoogle(engine::GameObject* object, std::string method) {
  _sn = snType::gpg;
  _po = adapterFor(snType::gpg);
  goToMessage = object;
  messageFunc = std::move(method);
  LoginAsNative();
  initDone();
}

void PlatformMobile::InitAsGuest(engine::GameObject* object, std::string method) {
  _sn = snType::mobile;
  Init(object, std::move(method));
}

void PlatformMobile::InitAsGameCenter(engine::GameObject* object, std::string method) {
  _sn = snType::ios;
  Init(object, std::move(method));
}

void PlatformMobile::InitAsApple(engine::GameObject* object, std::string method) {
  _sn = snType::apple;
  Init(object, std::move(method));
}

void PlatformMobile::FailedLogin() { store().setString("login", ""); }

void PlatformMobile::OnAuth(bool success) {
  if (success) {
    initDone();
  } else {
    store().setString("login", "");
  }
}

void PlatformMobile::initPlatform() {
  if (prepareGameParams) prepareGameParams();
}

void PlatformMobile::setLocale(std::string_view name) {
  auto v = parseSystemLanguage(name);
  if (!v) throw engine::GameError("not a system language: " + std::string(name));
  _locale = *v;
}

std::string PlatformMobile::GetSignatureHash() {
  const std::string& cert = engine::Device::info().signingCertificate;
  if (cert.empty()) return {};
  try {
    return AuxFunc::GetMD5(AuxFunc::HashInput(engine::toBytes(cert)), true);
  } catch (const std::exception& e) {
    engine::Log::error(std::string("Signature hash failed: ") + e.what());
    return {};
  }
}

void PlatformMobile::gotoViralTask(int i, int task) {
  if (task < 0 || task > 31) throw engine::GameError("viral task outside 0..31");
  engine::at(_viralEvent, i, "viral events").state |= static_cast<int>(1u << task);
  if (task != 2) engine::Links::get().openUrl(otherGameStoreUrl);
}

bool PlatformMobile::isViralTaskDone(int i, int task) {
  if (task < 0 || task > 31) throw engine::GameError("viral task outside 0..31");
  return (static_cast<unsigned>(engine::at(_viralEvent, i, "viral events").state) >> task) & 1u;
}

ViralEvent* PlatformMobile::getViralEvent(int i) { return &engine::at(_viralEvent, i, "viral events"); }

bool PlatformMobile::isQuestDone() {
  if (_po && !_po->getMissions().empty()) return _q;
  if (_po) _q = true;
  return true;
}

bool PlatformMobile::isMissionDone(int i) { return engine::at(_missions, i, "missions"); }

std::vector<SnMissionDesc> PlatformMobile::getMissions() { return _po ? _po->getMissions() : std::vector<SnMissionDesc>{}; }

void PlatformMobile::OnMissionDone(std::string_view text) {
  int n = 0;
  if (!engine::text::tryParse(text, n)) throw engine::GameError("not a mission number: " + std::string(text));
  engine::at(_missions, n - 1, "missions") = true;
  PlatformGlobals::SendMonoMessage("OnViralMissionDone", {n});
}

void PlatformMobile::gotoMission(int i) {
  if (_po) _po->gotoMission(i);
}

void PlatformMobile::gotoUserByUID(std::string_view uid) {
  if (_sn == snType::vk && _po) _po->gotoUserByUID(uid);
}

void PlatformMobile::FillFriendsRating(engine::GameObject* object, std::string method) {
  if (_po) {
    _po->FillFriendsRating(object, std::move(method));
  } else if (object) {
    object->sendMessage(method, {std::vector<FriendRecord>{}});
  }
}

void PlatformMobile::openURL(std::string_view url) {
  if (url == "ui_public_url") {
    if (_po) _po->OpenURL(_po->public_url);
  } else if (url == "ui_sn_url") {
    if (_po) _po->OpenURL(_po->sn_url);
  } else {
    engine::Links::get().openUrl(std::string(url));
  }
}

void PlatformMobile::Logout() {
  if (_po) _po->Logout();
  _playerUID.reset();
}

std::string PlatformMobile::defaultNickname() const {
  // A phone build has no platform game service signed in, so its user name is empty.
  if (_sn == snType::apple && _po) return _po->defaultNickname;
  return {};
}

std::string PlatformMobile::prewUID() const {
  if (engine::Device::info().platform == kIPhonePlatform && _sn == snType::ios) return {};  // no game-service id
  if (_sn != snType::mobile) return store().getString("mob.uid");
  return {};
}

std::string PlatformMobile::GetLocale(std::string_view key) {
  if (key == "ui_sn_url" && _sn == snType::vk) return "Игры ВКонтакте";
  return PlatformGlobals::GPS().T(key);
}

void PlatformMobile::ShowRateApp() { engine::Links::get().openUrl(playStoreUrl); }
void PlatformMobile::ShowAppHomepage() { engine::Links::get().openUrl(playStoreUrl); }

void PlatformMobile::getFriendsToInvite(FriendCallback callback) {
  if (_po) _po->getFriendsToInvite(std::move(callback));
}

void PlatformMobile::Invite(std::string_view uid) {
  if (_po) _po->Invite(uid);
}

void PlatformMobile::ReConnect() {
  _connect = true;
  if (auto* menu = _errorMenu.get()) menu->gameObject().setActive(false);
}

void PlatformMobile::missionsFromServer(std::string_view json) {
  auto j = engine::parseJson(json, "missions");
  if (!j || !j->is_object()) throw engine::GameError("missions reply is not a JSON object");
  auto intOf = [&](const char* key) {
    std::int64_t v = 0;
    auto it = j->find(key);
    if (it == j->end() || !engine::text::tryParse(engine::jsonAsText(*it), v))
      throw engine::GameError(std::string("missions reply without a number \"") + key + "\"");
    return v;
  };
  auto m = static_cast<std::uint32_t>(intOf("m"));
  for (int i = 0; i < 32; ++i)
    if ((m >> i) & 1u) _missions[static_cast<size_t>(i)] = true;
  _q = intOf("c") == 1;
  auto textOf = [&](const char* key) {
    auto it = j->find(key);
    return it == j->end() ? std::string() : engine::jsonAsText(*it);
  };
  _socialQuest.money = textOf("money");
  _socialQuest.gold = textOf("gold");
  _socialQuest.bonus = DataUtils::StringToKwp(textOf("bonus"));
}

engine::Routine PlatformMobile::LogoutRoutine() {
  store().setString("login", "");
  co_await engine::nextFrame();
}

engine::Routine PlatformMobile::RestartRoutine() { co_return; }

bool PlatformMobile::tryLoadTexture(engine::Texture2D& texture, const std::vector<std::uint8_t>& bytes) {
  if (texture.loadImage(bytes)) return true;
  engine::Log::info("Bad texture");
  return false;
}

void PlatformMobile::DetectQuality() {
  if (store().getInt("s_fps", -1) != -1) return;
  std::string list = engine::TextResources::load("fps").value_or(std::string());
  std::string model = engine::Device::info().model.substr(0, 32);
  int current = engine::QualitySettings::level();
  int level = current;
  size_t at = model.empty() ? std::string::npos : list.find(model);
  if (at != std::string::npos) {
    size_t digit = at + model.size() + 1;  // one separator, then the digit
    if (digit < list.size() && list[digit] >= '0' && list[digit] <= '9') level = list[digit] - '0';
  } else {
    int tier = static_cast<int>(engine::Settings::global().getInt("device.graphicsTier", 1));
    if (tier == 0) level = 0;
    if (tier == 2) level = 2;
  }
  if (level != current) engine::QualitySettings::setLevel(level);
  store().setInt("s_fps", current);
}
