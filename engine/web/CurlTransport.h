#pragma once
// Real HTTP on libcurl's multi interface: nothing blocks; poll() moves every transfer on.
#include <memory>

#include "engine/web/Web.h"

namespace engine {

class CurlTransport : public WebTransport {
 public:
  explicit CurlTransport(WebSettings settings = {});
  ~CurlTransport() override;  // running transfers end as connection errors "aborted"
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  WebTransferPtr start(WebRequest request) override;
  void poll() override;
  std::size_t running() const override;

  const WebSettings& settings() const { return settings_; }

 private:
  struct Impl;
  WebSettings settings_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
