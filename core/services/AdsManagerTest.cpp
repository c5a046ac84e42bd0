#include "core/services/AdsManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/server/ServerScript.h"
#include "core/services/AnalyticsManager.h"
#include "core/services/MetricsSender.h"
#include "core/services/TermsAndPrivacyPolicyFlow.h"
#include "core/ui/UITermsPanel.h"
#include "engine/base/Log.h"
#include "engine/runtime/Settings.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/web/FakeTransport.h"
#include "engine/web/WebModule.h"

using engine::AdsMediation;
using engine::ConsentService;
using Code = AdsManager::EResultCode;

namespace {

// The start-up scene's publisher objects: ads manager with its flow, analytics, back-end consent.
class PublisherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    logId_ = engine::Log::addReceiver([this](const std::string& m, const std::string&, engine::LogLevel l) {
      logs.emplace_back(l, m);
    });
    engine::KeyValueStore::setGlobal(std::make_unique<engine::MemoryKeyValueStore>());
    engine::Settings::global().loadText(
        R"({"publisher": {"connectivityCheckUrl": "https://check.example/", "privacyLink": "https://privacy.example/"}})");
    UITermsPanel::RegisterTemplate();
  }
  void TearDown() override {
    engine_.reset();
    engine::Log::removeReceiver(logId_);
    engine::Log::setEcho(true);
  }
  // A fresh process start on the same stored settings.
  void boot(std::function<void()> script = {}) {
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
    web = std::make_shared<engine::FakeTransport>();
    engine::WebModule::current().setTransport(web);
    if (script) script();
    auto& canvas = engine::GameObject::create("Canvas");
    canvas.addComponent<engine::Canvas>();
    auto& ads = engine::GameObject::create("AdsManager");
    ads.addComponent<TermsAndPrivacyPolicyFlow>();
    ads.addComponent<AdsManager>();
    auto& analytics = engine::GameObject::create("Analytics");
    analytics.addComponent<MetricsSender>();
    analytics.addComponent<AttributionTracker>();
    analytics.addComponent<AnalyticsManager>();
    engine::GameObject::create("Backend").addComponent<BackendConsent>();
  }
  void bootReady() {
    engine::KeyValueStore::global().setInt("UserAcceptTerms", 1);
    boot();
    ASSERT_TRUE(engine_->runUntil([] { return AdsManager::Ready() && AdsMediation::get().initialized(); }, 50));
  }
  int count(const std::string& text) const {
    int n = 0;
    for (auto& [l, m] : logs) n += m == text;
    return n;
  }
  UITermsPanel* panel() const { return engine::findObjectOfType<UITermsPanel>(); }

  std::unique_ptr<engine::Engine> engine_;
  std::shared_ptr<engine::FakeTransport> web;
  std::vector<std::pair<engine::LogLevel, std::string>> logs;
  int logId_ = 0;
};

}  // namespace

TEST_F(PublisherTest, NoFormRequiredTermsPanelWaitsForAcceptAndNextStartSkipsIt) {
  boot();
  engine_->runFrames(200);  // no time-out: the panel waits for the player
  ASSERT_NE(panel(), nullptr);
  EXPECT_FALSE(AdsManager::Ready());
  EXPECT_FALSE(AdsMediation::get().initialized());

  panel()->PrivacyButton->click();
  EXPECT_EQ(engine::Links::get().opened, (std::vector<std::string>{"https://privacy.example/"}));
  panel()->AcceptButton->click();
  EXPECT_TRUE(AdsManager::Ready());
  EXPECT_EQ(engine::KeyValueStore::global().getInt("UserAcceptTerms"), 1);
  EXPECT_EQ(AdsMediation::get().consent(), true);
  ASSERT_TRUE(engine::CrashAnalyticsBackend::get().consent().has_value());
  EXPECT_TRUE(engine::CrashAnalyticsBackend::get().consent()->adPersonalization);
  EXPECT_TRUE(AnalyticsManager::Instance()->m_initialized) << "started with the ads manager";
  engine_->runFrame();
  EXPECT_EQ(panel(), nullptr) << "Accept closes the panel";

  boot();
  ASSERT_TRUE(engine_->runUntil([] { return AdsManager::Ready(); }, 50));
  EXPECT_EQ(panel(), nullptr);
}

TEST_F(PublisherTest, FormRequiredShowsTheFormAndHandsOnThePlayersAnswer) {
  boot([] {
    ConsentService::get().script.regionRequiresForm = true;
    ConsentService::get().script.formAnswer = false;
  });
  ASSERT_TRUE(engine_->runUntil([] { return AdsManager::Ready(); }, 50));
  EXPECT_EQ(ConsentService::get().formsShown(), 1);
  EXPECT_EQ(panel(), nullptr) << "no terms panel after the form";
  EXPECT_EQ(AdsMediation::get().consent(), false) << "the player declined";
  EXPECT_FALSE(engine::CrashAnalyticsBackend::get().consent().has_value()) << "the form's region rules the back-end";

  auto stored = ConsentService::get().stored();
  boot([stored] {
    ConsentService::get().script.regionRequiresForm = true;
    ConsentService::get().restore(stored);
  });
  ASSERT_TRUE(engine_->runUntil([] { return AdsManager::Ready(); }, 50));
  EXPECT_EQ(ConsentService::get().formsShown(), 0);
}

TEST_F(PublisherTest, UnansweredFormKeepsTheStartUpWaiting) {
  boot([] {
    ConsentService::get().script.regionRequiresForm = true;
    ConsentService::get().script.autoAnswer = false;
  });
  engine_->runFrames(1000);  // 20 s
  EXPECT_FALSE(AdsManager::Ready());
  ConsentService::get().answerForm(true);
  EXPECT_TRUE(AdsManager::Ready());
  EXPECT_EQ(AdsMediation::get().consent(), true);
}

TEST_F(PublisherTest, ConsentServiceErrorLeadsToTheTermsPanel) {
  boot([] { ConsentService::get().script.updateError = "offline"; });
  engine_->runFrames(20);
  EXPECT_NE(panel(), nullptr);
  EXPECT_EQ(count("offline"), 1);
}

TEST_F(PublisherTest, BackEndThatNeverStartsIsSkippedAfterTenSeconds) {
  engine::KeyValueStore::global().setInt("UserAcceptTerms", 1);
  boot([] { engine::CrashAnalyticsBackend::get().script.answers = false; });
  engine_->runFrames(400);  // 8 s
  EXPECT_FALSE(AdsManager::Ready());
  ASSERT_TRUE(engine_->runUntil([] { return AdsManager::Ready(); }, 150));
  EXPECT_EQ(count("[Brisklow] crash and analytics back-end did not start within 10 s; going on without it"), 1);
}

TEST_F(PublisherTest, MediationThatNeverStartsIsReported) {
  engine::KeyValueStore::global().setInt("UserAcceptTerms", 1);
  boot([] { AdsMediation::get().script.initializes = false; });
  ASSERT_TRUE(engine_->runUntil([] { return AdsManager::Ready(); }, 50));
  engine_->runFrames(550);
  EXPECT_EQ(count("[Brisklow] Ads mediation did not start within 10 s; going on without ads"), 1);
  EXPECT_EQ(AdsManager::ShowRewarded(nullptr, nullptr, "shop"), Code::NOT_LOADED);
}

TEST_F(PublisherTest, RewardedCallbackRunsOnceWithTheResult) {
  bootReady();
  auto& caller = engine::GameObject::create("Caller");
  std::vector<bool> results;
  ASSERT_EQ(AdsManager::ShowRewarded(&caller, [&](bool r) { results.push_back(r); }, "fuel"), Code::OK);
  engine_->runFrame();
  EXPECT_EQ(results, (std::vector<bool>{true}));
  EXPECT_EQ(count("[Brisklow] Ads Instigator was destroyed or nulled"), 1) << "the close after the reward";

  results.clear();
  AdsMediation::get().script.rewardedOutcome = AdsMediation::Script::Rewarded::Closed;
  ASSERT_EQ(AdsManager::ShowRewarded(&caller, [&](bool r) { results.push_back(r); }, "fuel"), Code::OK);
  engine_->runFrame();
  EXPECT_EQ(results, (std::vector<bool>{false}));

  results.clear();
  AdsMediation::get().script.rewardedOutcome = AdsMediation::Script::Rewarded::DisplayError;
  int displayErrors = 0;
  AdsManager::Instance()->OnAdDisplayError.subscribe([&](const std::string&, AdsManager::EAdType, const std::string& p) {
    ++displayErrors;
    EXPECT_EQ(p, "fuel");
  });
  ASSERT_EQ(AdsManager::ShowRewarded(&caller, [&](bool r) { results.push_back(r); }, "fuel"), Code::OK);
  engine_->runFrame();
  EXPECT_EQ(results, (std::vector<bool>{false}));
  EXPECT_EQ(displayErrors, 1);
}

TEST_F(PublisherTest, DestroyedInstigatorDropsTheCallback) {
  bootReady();
  auto& caller = engine::GameObject::create("Caller");
  int calls = 0;
  AdsMediation::get().script.showFrames = 3;
  ASSERT_EQ(AdsManager::ShowRewarded(&caller, [&](bool) { ++calls; }, "fuel"), Code::OK);
  engine::GameObject::destroy(caller);
  engine_->runFrames(3);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(count("[Brisklow] Ads Instigator was destroyed or nulled"), 2) << "the reward and the close";
}

TEST_F(PublisherTest, InterstitialCooldownAndFirstOneFree) {
  bootReady();
  auto& caller = engine::GameObject::create("Caller");
  std::vector<bool> results;
  ASSERT_EQ(AdsManager::ShowInter(&caller, [&](bool r) { results.push_back(r); }, "menu"), Code::OK);
  engine_->runFrame();
  EXPECT_EQ(results, (std::vector<bool>{true}));
  engine_->runFrames(500);  // 10 s after the ad closed
  EXPECT_EQ(AdsManager::ShowInter(&caller, [&](bool r) { results.push_back(r); }, "menu"), Code::ON_COOLDOWN);
  EXPECT_NEAR(AdsManager::CooldownLeft(), 20.0f, 0.05f);
  engine_->runFrames(1010);
  EXPECT_EQ(AdsManager::ShowInter(&caller, [&](bool r) { results.push_back(r); }, "menu"), Code::OK);
  engine_->runFrame();

  // A rewarded ad restarts the cool-down too.
  engine_->runFrames(1600);
  AdsManager::ShowRewarded(&caller, [](bool) {}, "fuel");
  engine_->runFrames(500);
  EXPECT_EQ(AdsManager::ShowInter(&caller, [](bool) {}, "menu"), Code::ON_COOLDOWN);
  EXPECT_EQ(results.size(), 2u) << "no callback for a refused request";

  AdsMediation::get().script.interLoaded = false;
  engine_->runFrames(1600);
  EXPECT_EQ(AdsManager::ShowInter(&caller, [&](bool r) { results.push_back(r); }, "menu"), Code::NOT_LOADED);
}

TEST_F(PublisherTest, RewardedWithoutAnAdRunsTheThreeSecondConnectivityCheck) {
  bootReady();
  AdsMediation::get().script.rewardedLoaded = false;
  web->push(engine::FakeReply::noConnection());
  bool called = false;
  EXPECT_EQ(AdsManager::ShowRewarded(nullptr, [&](bool) { called = true; }, "fuel"), Code::NOT_LOADED);
  engine_->runFrames(3);
  ASSERT_EQ(web->sent().size(), 1u);
  EXPECT_EQ(web->sent()[0].method, engine::WebRequest::Method::Head);
  EXPECT_EQ(web->sent()[0].url, "https://check.example/");
  EXPECT_DOUBLE_EQ(web->sent()[0].timeoutSeconds, 3.0);
  EXPECT_FALSE(AdsManager::Instance()->m_hasInternet);
  EXPECT_EQ(count("[Brisklow] Some problem with connection."), 1);
  EXPECT_FALSE(called);
}

TEST_F(PublisherTest, WithoutAManagerRequestsFail) {
  engine_ = std::make_unique<engine::Engine>();
  EXPECT_FALSE(AdsManager::Ready());
  EXPECT_EQ(AdsManager::CooldownLeft(), -1);
  EXPECT_EQ(AdsManager::ShowRewarded(nullptr, nullptr, "x"), Code::ERROR);
  EXPECT_EQ(AdsManager::ShowInter(nullptr, nullptr, "x"), Code::ERROR);
  EXPECT_EQ(count("[Brisklow] Ads Manager doesn't exist!"), 2);
}

TEST_F(PublisherTest, SecondManagersAreRemoved) {
  bootReady();
  auto& extra = engine::GameObject::create("Extra");
  extra.addComponent<AdsManager>();
  auto& extraAnalytics = engine::GameObject::create("ExtraAnalytics");
  extraAnalytics.addComponent<AnalyticsManager>();
  engine_->runFrame();
  EXPECT_EQ(count("[Brisklow] Two AdsManagers at the same time!"), 1);
  EXPECT_EQ(count("Already have Analytics on scene!"), 1);
  AnalyticsManager::Instance()->Init();
  EXPECT_EQ(count("[Brisklow] Analytics is trying to initialize for the second time. Check if there is a logic error!"), 1);
}

TEST_F(PublisherTest, DownloaderEventsReachTheAppMetrics) {
  bootReady();
  ServerScript::OnStat.invoke("PrecacheEnd", {{"url", "https://cdn.example/"}, {"t", "3"}});
  auto& reports = engine::AppMetrics::get().reports;
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().name, "PrecacheEnd");
  EXPECT_EQ(reports.back().parameters, R"({"url":"https://cdn.example/","t":"3"})");
}
