#pragma once
// The adapter over the app-metrics service: events with their parameters written as JSON text.
#include <optional>
#include <string>

#include "engine/codecs/Json.h"
#include "engine/scene/Component.h"

class MetricsSender : public engine::Component {
 public:
  std::string ApiKey;  // set on the scene object; compared with the publisher settings at start

  void start() override;

  // Static operations; they need no component.
  struct Instance {
    // The parameters as JSON text (members in the order they were added), or "" when absent.
    static void ReportEvent(const std::string& message, const std::optional<engine::Json>& parameters);
    static void ReportError(const std::string& name, const std::string& message);
    static void SendEventsBuffer();
  };
};
