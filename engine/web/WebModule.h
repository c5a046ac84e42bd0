#pragma once
// The engine's web module: owns the transport of the current Engine and polls it once per frame,
// after the frame callbacks, so completions reach routines in the same frame.
#include <memory>

#include "engine/routines/Routine.h"
#include "engine/runtime/Engine.h"
#include "engine/web/Web.h"

namespace engine {

class WebModule : public EngineModule {
 public:
  ModulePhase phase() const override { return ModulePhase::Web; }
  // The libcurl transport, made on first use with the limits of the settings "web.connectTimeout"
  // and "web.idleTimeout" (seconds), unless a test set another transport.
  WebTransport& transport();
  void setTransport(std::shared_ptr<WebTransport> transport) { transport_ = std::move(transport); }
  void onBeforeRoutines() override;

  static WebModule& current() { return Engine::current().module<WebModule>(); }

 private:
  std::shared_ptr<WebTransport> transport_;
};

// A routine's wait for a transfer: co_await waitForTransfer(t);
WaitAwaiter waitForTransfer(WebTransferPtr transfer);

}  // namespace engine
