#include "core/services/MetricsSender.h"

#include "core/services/BrisklowCustomSettings.h"
#include "engine/base/Log.h"
#include "engine/services/Services.h"

void MetricsSender::start() {
  if (ApiKey != BrisklowCustomSettings::Load().appMetricsKey)
    engine::Log::error("MetricsSender: the API key differs from the publisher settings; update the API key");
}

void MetricsSender::Instance::ReportEvent(const std::string& message, const std::optional<engine::Json>& parameters) {
  engine::AppMetrics::get().reportEvent(message, parameters ? engine::jsonDump(*parameters) : std::string());
}

void MetricsSender::Instance::ReportError(const std::string& name, const std::string& message) {
  engine::AppMetrics::get().reportError(name, message);
}

void MetricsSender::Instance::SendEventsBuffer() { engine::AppMetrics::get().sendEventsBuffer(); }
