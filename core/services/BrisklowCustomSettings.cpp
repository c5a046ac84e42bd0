#include "core/services/BrisklowCustomSettings.h"

#include "engine/device/Device.h"
#include "engine/runtime/Settings.h"

BrisklowCustomSettings BrisklowCustomSettings::Load() {
  const auto& s = engine::Settings::global();
  BrisklowCustomSettings b;
  b.bUseRewardeds = s.getBool("publisher.useRewardeds", b.bUseRewardeds);
  b.bUseInters = s.getBool("publisher.useInters", b.bUseInters);
  b.bUseBanners = s.getBool("publisher.useBanners", b.bUseBanners);
  b.mediationDebugger = s.getBool("publisher.mediationDebugger", false);
  b.BannerID = s.getString("publisher.bannerId");
  b.InterstitialID = s.getString("publisher.interstitialId");
  b.RewardedID = s.getString("publisher.rewardedId");
  b.BannerID_iPhone = s.getString("publisher.bannerIdIPhone");
  b.InterstitialID_iPhone = s.getString("publisher.interstitialIdIPhone");
  b.RewardedID_iPhone = s.getString("publisher.rewardedIdIPhone");
  b.useBanner = s.getBool("publisher.useBanner", false);
  b.useTopBannerPosition = s.getBool("publisher.useTopBannerPosition", false);
  b.appMetricsKey = s.getString("publisher.appMetricsKey");
  b.mediationAppKey = s.getString("publisher.mediationAppKey");
  b.mediationAppKey_iPhone = s.getString("publisher.mediationAppKeyIPhone");
  b.attributionAppId_iPhone = s.getString("publisher.attributionAppIdIPhone");
  b.attributionSdkKey = s.getString("publisher.attributionSdkKey");
  b.connectivityCheckUrl = s.getString("publisher.connectivityCheckUrl");
  return b;
}

engine::AdsMediationConfig BrisklowCustomSettings::mediationConfig() const {
  constexpr int kIPhonePlatform = 8;
  bool iphone = engine::Device::info().platform == kIPhonePlatform;
  engine::AdsMediationConfig c;
  c.appKey = iphone ? mediationAppKey_iPhone : mediationAppKey;
  c.rewardedId = iphone ? RewardedID_iPhone : RewardedID;
  c.interstitialId = iphone ? InterstitialID_iPhone : InterstitialID;
  c.bannerId = iphone ? BannerID_iPhone : BannerID;
  c.useRewardeds = bUseRewardeds;
  c.useInters = bUseInters;
  c.useBanners = bUseBanners && useBanner;
  c.debugger = mediationDebugger;
  return c;
}
