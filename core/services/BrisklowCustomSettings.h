#pragma once
// The publisher's settings: which ads are used, the ad-unit ids and the service keys. Values come from
// the "publisher" block of the settings file, never from code.
#include <string>

#include "engine/base/Math.h"
#include "engine/services/Services.h"

struct BrisklowCustomSettings {
  bool bUseRewardeds = true, bUseInters = true, bUseBanners = false;
  bool mediationDebugger = false;
  std::string BannerID, InterstitialID, RewardedID;
  std::string BannerID_iPhone, InterstitialID_iPhone, RewardedID_iPhone;
  engine::Color BannerBackground = engine::Color::black();
  bool useBanner = false, useTopBannerPosition = false;
  std::string appMetricsKey;
  std::string mediationAppKey, mediationAppKey_iPhone;
  std::string attributionAppId_iPhone;
  std::string attributionSdkKey;  // 22 letters and digits
  std::string connectivityCheckUrl;  // the HEAD check after a rewarded request without an ad

  // Reads the settings of the running game.
  static BrisklowCustomSettings Load();
  engine::AdsMediationConfig mediationConfig() const;
};
