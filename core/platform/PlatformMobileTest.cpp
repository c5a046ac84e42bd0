#include "core/platform/PlatformMobile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/diagnostics/GUIConsole.h"
#include "core/localization/Localize.h"
#include "core/platform/LoadingScreenGameParams.h"
#include "core/services/AdsManager.h"
#include "core/services/AnalyticsManager.h"
#include "core/services/MetricsSender.h"
#include "core/services/TermsAndPrivacyPolicyFlow.h"
#include "core/ui/UITermsPanel.h"
#include "engine/base/Log.h"
#include "engine/codecs/Base64.h"
#include "engine/codecs/Hash.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/render/Quality.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Settings.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "engine/storage/Files.h"
#include "engine/storage/KeyValueStore.h"

namespace {

// Counts "OnLocalize" broadcasts.
class LocalizeCounter : public engine::Component {
 public:
  LocalizeCounter() {
    handleMessage("OnLocalize", [this](const engine::MessageArgs&) { ++count; });
  }
  int count = 0;
};

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    logId_ = engine::Log::addReceiver([this](const std::string& m, const std::string&, engine::LogLevel) {
      logs.push_back(m);
    });
    engine::KeyValueStore::setGlobal(std::make_unique<engine::MemoryKeyValueStore>());
    engine::Settings::global().loadText(R"({"platform": {"makerUrl": "https://maker.example"}})");
    device("English");
    PlatformGlobals::SetGPS(nullptr);
    LoadingScreenGameParams::OnBeforeSceneLoadRuntimeMethod();
    Localize::Reset();
    UITermsPanel::RegisterTemplate();
    store().setInt("UserAcceptTerms", 1);
  }
  void TearDown() override {
    engine_.reset();
    PlatformGlobals::SetGPS(nullptr);
    engine::Device::reset();
    engine::Screen::reset();
    Localize::Reset();
    engine::Log::removeReceiver(logId_);
    engine::Log::setEcho(true);
  }
  static engine::KeyValueStore& store() { return engine::KeyValueStore::global(); }
  static void device(const char* language, std::string cert = {}) {
    engine::DeviceInfo info;
    info.model = "Pixel 7";
    info.uniqueId = "a1b2c3";
    info.systemLanguage = language;
    info.signingCertificate = std::move(cert);
    engine::Device::setInfo(info);
  }
  // The start-up scene: publisher objects and the platform component with a bound afterLogin.
  PlatformMobile& boot(bool bindAfterLogin = true) {
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
    auto& ads = engine::GameObject::create("AdsManager");
    ads.addComponent<TermsAndPrivacyPolicyFlow>();
    ads.addComponent<AdsManager>();
    auto& analytics = engine::GameObject::create("Analytics");
    analytics.addComponent<MetricsSender>();
    analytics.addComponent<AnalyticsManager>();
    engine::GameObject::create("Backend").addComponent<BackendConsent>();
    counter = &engine::GameObject::create("Label").addComponent<LocalizeCounter>();
    auto& platform = engine::GameObject::create("Platform").addComponent<PlatformMobile>();
    logins.clear();
    if (bindAfterLogin) platform.afterLogin.subscribe([this, &platform] { logins.push_back(platform.playerUID()); });
    return platform;
  }
  bool loggedIn(PlatformMobile& p, int frames = 400) {
    return engine_->runUntil([&] { return p.initialized(); }, frames);
  }
  int count(const std::string& text) const {
    int n = 0;
    for (auto& m : logs) n += m == text;
    return n;
  }
  static LoadingScreenGameParams& gps() { return dynamic_cast<LoadingScreenGameParams&>(PlatformGlobals::GPS()); }

  std::unique_ptr<engine::Engine> engine_;
  LocalizeCounter* counter = nullptr;
  std::vector<std::string> logins;
  std::vector<std::string> logs;
  int logId_ = 0;
};

}  // namespace

TEST(PlatformLanguage, DeviceLanguageGivesTheLocaleTable) {
  struct Case {
    SystemLanguage device;
    const char* table;
  };
  using L = SystemLanguage;
  for (Case c : {Case{L::English, "en_US"}, {L::Russian, "ru_RU"}, {L::Belarusian, "ru_RU"}, {L::Ukrainian, "ru_RU"},
                 {L::French, "fr_FR"}, {L::Portuguese, "pt_PT"}, {L::Spanish, "es_ES"}, {L::Turkish, "en_US"},
                 {L::Romanian, "en_US"}, {L::Slovak, "en_US"}, {L::Swedish, "en_US"}, {L::Thai, "en_US"},
                 {L::German, "en_US"}, {L::Unknown, "en_US"}}) {
    EXPECT_STREQ(localeName(localeForLanguage(PlatformMobile::ChooseLanguage(c.device))), c.table)
        << systemLanguageName(c.device);
  }
  EXPECT_EQ(PlatformMobile::ChooseLanguage(L::Turkish), L::Turkish) << "chosen, but no table is picked for it";
  EXPECT_EQ(parseSystemLanguage("Russian"), L::Russian);
  EXPECT_FALSE(parseSystemLanguage("Klingon").has_value());
}

TEST_F(PlatformTest, FirstStartDerivesAndStoresTheDeviceLoginThenRaisesAfterLogin) {
  PlatformMobile& p = boot();
  EXPECT_EQ(PlatformGlobals::SN, static_cast<IPlatform*>(&p));
  EXPECT_FALSE(engine::Screen::autorotateToPortrait);
  EXPECT_FALSE(engine::Screen::autorotateToPortraitUpsideDown);
  EXPECT_TRUE(engine::Screen::autorotateToLandscapeLeft && engine::Screen::autorotateToLandscapeRight);
  EXPECT_EQ(&PlatformGlobals::GPS().gameObject()->transform(), &p.transform());

  engine_->runUntil([] { return AdsManager::Ready(); }, 50);
  float readyAt = engine::Time::time();
  ASSERT_TRUE(loggedIn(p));
  EXPECT_GE(engine::Time::time() - readyAt, 2.0f) << "2 s between the ready ads manager and the login";

  std::string expected = "mob@" + engine::md5Hex(std::string_view("Pixel 7a1b2c3"));
  EXPECT_EQ(logins, (std::vector<std::string>{expected}));
  EXPECT_EQ(store().getString("mob.uid"), expected);
  EXPECT_EQ(store().getString("mob.secret"), engine::base64Encode(std::string_view("Pixel 7a1b2c3")));
  EXPECT_EQ(p.secret(), store().getString("mob.secret"));
  EXPECT_EQ(store().getString("login"), "mob");
  EXPECT_EQ(p.sn(), snType::mobile);
  EXPECT_EQ(count("UID:" + expected.substr(0, 8) + "..."), 1);
  for (auto& m : logs) EXPECT_EQ(m.find(expected), std::string::npos) << "the login id is never logged whole: " << m;
  for (auto& m : logs) EXPECT_EQ(m.find(p.secret()), std::string::npos) << "the secret is never logged: " << m;

  EXPECT_EQ(gps()._locale, LocaleEnum::en_US);
  EXPECT_EQ(Localize::T("yes"), "Yes");
  EXPECT_EQ(counter->count, 1);
  EXPECT_TRUE(AnalyticsManager::Instance()->m_initialized);
}

TEST_F(PlatformTest, LaterStartsReuseTheStoredIdAndIgnoreTheLowerCaseLoginKey) {
  store().setString("mob.uid", "mob@stored");
  store().setString("mob.secret", "c2VjcmV0");
  store().setString("login", "");  // what a failed login leaves
  PlatformMobile& p = boot();
  ASSERT_TRUE(loggedIn(p));
  EXPECT_EQ(logins, (std::vector<std::string>{"mob@stored"}));
  EXPECT_EQ(p.secret(), "c2VjcmV0");
  EXPECT_EQ(store().getString("mob.uid"), "mob@stored");
}

TEST_F(PlatformTest, StoredLanguageOverridesTheDevice) {
  store().setInt("localeIndex", 30);
  PlatformMobile& p = boot();
  ASSERT_TRUE(loggedIn(p));
  EXPECT_EQ(p.locale(), "Russian");
  EXPECT_EQ(gps()._locale, LocaleEnum::ru_RU);
  EXPECT_EQ(Localize::T("yes"), "Да");

  store().setInt("localeIndex", 37);
  PlatformGlobals::SetGPS(std::make_unique<LoadingScreenGameParams>());
  PlatformMobile& q = boot();
  ASSERT_TRUE(loggedIn(q));
  EXPECT_EQ(q.locale(), "Turkish");
  EXPECT_EQ(gps()._locale, LocaleEnum::en_US) << "no table is picked for Turkish";
}

TEST_F(PlatformTest, SameLocaleTwiceLoadsOnceAndAMissingTableIsSilent) {
  engine_ = std::make_unique<engine::Engine>();
  auto& c = engine::GameObject::create("Label").addComponent<LocalizeCounter>();
  gps().SetLocale(SystemLanguage::Spanish);
  EXPECT_EQ(Localize::T("yes"), "Sí");
  Localize::Reset();
  gps().SetLocale(SystemLanguage::Spanish);
  EXPECT_EQ(c.count, 1);
  EXPECT_EQ(Localize::T("yes"), "") << "nothing was loaded again";

  std::string root = engine::TextResources::root();
  engine::TextResources::setRoot("/nonexistent");
  gps().SetLocale(SystemLanguage::French);
  EXPECT_EQ(gps()._locale, LocaleEnum::es_ES);
  EXPECT_EQ(c.count, 1);
  engine::TextResources::setRoot(root);
}

TEST_F(PlatformTest, StartUpWaitsForTheTermsBeforeTheLogin) {
  store().deleteKey("UserAcceptTerms");
  PlatformMobile& p = boot();
  engine_->runFrames(500);
  EXPECT_FALSE(p.initialized());
  auto* panel = engine::findObjectOfType<UITermsPanel>();
  ASSERT_NE(panel, nullptr);
  panel->AcceptButton->click();
  ASSERT_TRUE(loggedIn(p));
  EXPECT_EQ(logins.size(), 1u);
}

TEST_F(PlatformTest, SecondComponentAfterASessionResetHandsOverTheOldLogin) {
  PlatformMobile& first = boot();
  ASSERT_TRUE(loggedIn(first));
  std::string id = first.playerUID();

  auto& again = engine::GameObject::create("Platform");
  auto& second = again.addComponent<PlatformMobile>();
  std::vector<std::string> handed;
  second.afterLogin.subscribe([&] { handed.push_back(second.playerUID()); });
  EXPECT_EQ(count("Skip awake - nop"), 1);
  engine_->runFrame();
  EXPECT_EQ(count("Skip start becouse of reinit"), 1);
  engine_->runFrames(240);
  EXPECT_TRUE(handed.empty()) << "5 s first";
  engine_->runFrames(15);
  EXPECT_EQ(handed, (std::vector<std::string>{id}));
  engine_->runFrame();
  EXPECT_EQ(engine::findObjectsOfType<PlatformMobile>().size(), 1u);
  EXPECT_EQ(PlatformGlobals::SN, static_cast<IPlatform*>(&first));
}

TEST_F(PlatformTest, SocialSdkThatNeverStartsIsReportedAndTheLoginGoesOn) {
  PlatformMobile& p = boot();
  engine::SocialSdk::get().script.initializes = false;
  ASSERT_TRUE(loggedIn(p));
  const std::string late = "Social SDK did not start within 10 s; going on without it";
  EXPECT_EQ(count(late), 0);
  engine_->runFrames(600);  // 12 s
  EXPECT_EQ(count(late), 1);
}

TEST_F(PlatformTest, MissingAfterLoginListenerIsLoggedAndTheStartUpGoesOn) {
  PlatformMobile& p = boot(false);
  ASSERT_TRUE(loggedIn(p));
  EXPECT_EQ(count("afterLogin empty"), 1);
}

TEST_F(PlatformTest, ConsoleBuildsigLogsTheSigningFingerprint) {
  device("English", std::string("\x30\x82\x01\x0a", 4));
  boot();
  engine::broadcastMessage("CMD_buildsig");
  std::string expected = engine::md5Hex(std::string_view("\x30\x82\x01\x0a", 4));
  std::string colon;
  for (size_t i = 0; i < expected.size(); i += 2) colon += (i ? ":" : "") + expected.substr(i, 2);
  for (auto& ch : colon) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(colon.size(), 47u);
  EXPECT_EQ(count(colon), 1);
  auto& console = engine::GameObject::create("Console").addComponent<GUIConsole>();
  console.Execute("buildsig");
  EXPECT_EQ(count(colon), 2) << "the console's command reaches the platform";
  console.Execute("restart");
  console.Execute("adsdebug");
}

TEST_F(PlatformTest, MembersOfThePhonePlatform) {
  PlatformMobile& p = boot();
  ASSERT_TRUE(loggedIn(p));
  EXPECT_TRUE(p.isMobile());
  EXPECT_EQ(p.platformName(), "mobile");
  EXPECT_TRUE(p.checkGroupLink("x"));
  EXPECT_FALSE(p.canInviteFriends());
  EXPECT_EQ(p.prewUID(), "");
  EXPECT_EQ(p.GetLocale("ui_sn_url"), "ui_sn_url");
  EXPECT_TRUE(p.isQuestDone());
  EXPECT_THROW(p.setLocale("Klingon"), engine::GameError);
  p.setLocale("French");
  EXPECT_EQ(p.locale(), "French");

  p.openURL("ui_public_url");  // the community page of SN/base
  p.openURL("ui_sn_url");
  p.openURL("https://example.com/x");
  EXPECT_EQ(engine::Links::get().opened,
            (std::vector<std::string>{"https://cargame.example/community", "https://maker.example", "https://example.com/x"}));

  p.OnMissionDone("3");
  EXPECT_TRUE(p.isMissionDone(2));
  EXPECT_THROW(p.OnMissionDone("x"), engine::GameError);
  EXPECT_THROW(p.OnMissionDone("33"), engine::GameError);
  p.missionsFromServer(R"({"m": 5, "c": 1, "money": "10", "gold": 2, "bonus": "1;5;2;10"})");
  EXPECT_TRUE(p.isMissionDone(0));
  EXPECT_TRUE(p.isMissionDone(2)) << "never cleared";
  EXPECT_EQ(p.socialQuest()->gold, "2");
  EXPECT_EQ(p.socialQuest()->bonus.size(), 2u);

  p.gotoViralTask(0, 2);
  EXPECT_TRUE(p.isViralTaskDone(0, 2));
  EXPECT_THROW(p.gotoViralTask(5, 1), engine::GameError);

  FriendRecord f;
  f.chatOnline = true;
  f.setOnline(false);
  EXPECT_TRUE(f.online());

  p.Logout();
  EXPECT_EQ(p.playerUID(), "");
  EXPECT_THROW(p.Invite("u"), engine::GameError);
}

TEST_F(PlatformTest, RegistryBeforeAndAfterThePlatform) {
  PlatformGlobals::SetGPS(nullptr);
  engine_ = std::make_unique<engine::Engine>();
  EXPECT_EQ(PlatformGlobals::GPS().gameObject(), nullptr);
  EXPECT_EQ(PlatformGlobals::GPS().playerId(), 0);
  EXPECT_EQ(count("override with id"), 1);
  EXPECT_EQ(PlatformGlobals::GPS().bestPlatfrom(SystemLanguage::Russian), "mob");
  auto& go = engine::GameObject::create("Platform");
  go.addComponent<PlatformMobile>();
  EXPECT_NE(PlatformGlobals::SN, nullptr);
  engine::GameObject::destroy(go);
  engine_->runFrame();
  EXPECT_EQ(PlatformGlobals::SN, nullptr);
}

TEST_F(PlatformTest, PureVariantLogsInWithoutThePublisherServices) {
  engine_ = std::make_unique<engine::Engine>();
  auto& p = engine::GameObject::create("Platform").addComponent<PlatformMobilePure>();
  int logins = 0;
  p.afterLogin.subscribe([&] { ++logins; });
  ASSERT_TRUE(loggedIn(p, 200));
  EXPECT_EQ(logins, 1);
  EXPECT_FALSE(AdsManager::Exist());
}

TEST_F(PlatformTest, QualityChosenOnceByModelOrTier) {
  engine_ = std::make_unique<engine::Engine>();
  engine::QualitySettings::resetToDefaults();
  auto& p = engine::GameObject::create("Platform").addComponent<PlatformMobile>();
  p.DetectQuality();  // "Pixel 7" is listed with level 2, the default level
  EXPECT_EQ(engine::QualitySettings::level(), 2);
  EXPECT_EQ(store().getInt("s_fps", -1), 2);

  store().deleteKey("s_fps");
  engine::DeviceInfo info = engine::Device::info();
  info.model = "SM-A105F";
  engine::Device::setInfo(info);
  p.DetectQuality();
  EXPECT_EQ(engine::QualitySettings::level(), 0);
  EXPECT_EQ(store().getInt("s_fps", -1), 2) << "the level before the switch";
  engine::QualitySettings::setLevel(3);
  p.DetectQuality();
  EXPECT_EQ(engine::QualitySettings::level(), 3) << "only once";

  store().deleteKey("s_fps");
  info.model = "Unlisted";
  engine::Device::setInfo(info);
  engine::Settings::global().loadText(R"({"device": {"graphicsTier": 0}})");
  p.DetectQuality();
  EXPECT_EQ(engine::QualitySettings::level(), 0);
  engine::QualitySettings::resetToDefaults();

  engine::Texture2D tex;
  EXPECT_FALSE(p.tryLoadTexture(tex, {1, 2, 3}));
  EXPECT_EQ(count("Bad texture"), 1);
}
