#pragma once
// The publisher analytics: started once (by the ads manager when m_useAutoInit, else by the platform
// component), it starts the attribution service and reports ad events to its back-ends.
#include "engine/scene/Component.h"

class MetricsSender;

// The install-attribution service's component (on the analytics manager's object).
class AttributionTracker : public engine::Component {
 public:
  void Init();
};

class AnalyticsManager : public engine::Component {
 public:
  bool m_useAutoInit = true;
  bool m_subscribeToAdsOnStart = true;
  bool m_initialized = false;
  engine::Ptr<MetricsSender> m_metrics;
  engine::Ptr<AttributionTracker> m_attribution;

  void awake() override;
  void start() override;
  void onDestroy() override;

  // The manager; when none exists one is made (with a log line) on a new object "AnalyticsManager".
  static AnalyticsManager* Instance();
  static bool Exist();
  void Init();

 private:
  static engine::Ptr<AnalyticsManager> s_instance;
};
