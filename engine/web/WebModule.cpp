#include "engine/web/WebModule.h"

#include "engine/runtime/Settings.h"
#include "engine/web/CurlTransport.h"

namespace engine {

WebTransport& WebModule::transport() {
  if (!transport_) {
    WebSettings s;
    const Settings& g = Settings::global();
    s.connectTimeoutSeconds = g.getDouble("web.connectTimeout", s.connectTimeoutSeconds);
    s.idleTimeoutSeconds = g.getDouble("web.idleTimeout", s.idleTimeoutSeconds);
    transport_ = std::make_shared<CurlTransport>(s);
  }
  return *transport_;
}

void WebModule::onBeforeRoutines() {
  if (transport_) transport_->poll();
}

WaitAwaiter waitForTransfer(WebTransferPtr transfer) {
  return waitUntil([t = std::move(transfer)] { return !t || t->done(); });
}

}  // namespace engine
