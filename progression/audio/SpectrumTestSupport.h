#pragma once
// Test support of the spectrum components: counts the warnings logged while it lives.
#include <string>

#include "engine/base/Log.h"

struct WarningCount {
  WarningCount()
      : id(engine::Log::addReceiver([this](const std::string&, const std::string&, engine::LogLevel level) {
          count += level == engine::LogLevel::Warning ? 1 : 0;
        })) {}
  ~WarningCount() { engine::Log::removeReceiver(id); }
  WarningCount(const WarningCount&) = delete;
  WarningCount& operator=(const WarningCount&) = delete;
  int count = 0;
  int id;
};
