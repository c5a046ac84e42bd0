#pragma once
// Runs a callback of game code; an exception it throws is logged (naming `what`) and goes no further,
// so one failing component or routine never stops the frame loop.
#include <exception>
#include <string>

#include "engine/base/Log.h"

namespace engine {

template <class F>
void guarded(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::exception(std::string(what) + ": " + e.what());
  } catch (...) {
    Log::exception(std::string(what) + ": unknown exception");
  }
}

}  // namespace engine
