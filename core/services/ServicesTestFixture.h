#pragma once
// Test support for the menu services: the game's test fixture with the server client made, and the
// requests read once the queue is empty.
#include <algorithm>
#include <string>
#include <vector>

#include "core/services/AdsManager.h"
#include "core/services/AnalyticsManager.h"
#include "core/services/TermsAndPrivacyPolicyFlow.h"
#include "core/startup/GameTestFixture.h"
#include "engine/services/Services.h"

class ServicesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    makeClient();
    engine.runFrame();
  }

  // The fields of every request with that code, once every queued request has been answered.
  std::vector<Fields> answered(int code) {
    flush();
    return sent(code);
  }
  // How many requests went out, once every queued one has been answered.
  std::size_t requestCount() {
    flush();
    return fake->sent().size();
  }
  // The publisher's ads manager after a start whose terms were accepted before, ready for ads.
  AdsManager& makeAdsManager() {
    store().setInt("UserAcceptTerms", 1);
    engine::GameObject::create("Backend").addComponent<BackendConsent>();
    auto& go = engine::GameObject::create("AdsManager");
    go.addComponent<TermsAndPrivacyPolicyFlow>();
    auto& ads = go.addComponent<AdsManager>();
    EXPECT_TRUE(engine.runUntil([] { return AdsManager::Ready() && engine::AdsMediation::get().initialized(); }, 50));
    return ads;
  }
  bool loggedStart(const std::string& start) const {
    return std::any_of(logs.begin(), logs.end(), [&](const std::string& l) { return l.starts_with(start); });
  }
};
