#include "server/HttpServer.h"

#include <httplib.h>

#include <string_view>

#include "engine/base/Error.h"
#include "engine/base/Log.h"

namespace server {

struct HttpServer::Impl {
  GameServer& game;
  HttpOptions options;
  httplib::Server http;
  Impl(GameServer& g, HttpOptions o) : game(g), options(std::move(o)) {}
};

namespace {

// Routes are regular expressions: the path is matched as written, dots and all.
std::string literalPattern(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

std::string HttpServer::normalizeBase(std::string base) {
  if (base.empty() || base.front() != '/') base.insert(base.begin(), '/');
  if (base.back() != '/') base += '/';
  return base;
}

HttpServer::HttpServer(GameServer& game, HttpOptions options)
    : impl_(std::make_unique<Impl>(game, std::move(options))) {
  impl_->options.base = normalizeBase(impl_->options.base);
  auto& http = impl_->http;
  http.set_payload_max_length(game.limits().maxBodyBytes);
  http.set_tcp_nodelay(true);  // replies are small: no waiting for the peer's delayed ACK
  http.set_read_timeout(10, 0);
  http.set_write_timeout(10, 0);
  http.Post(literalPattern(impl_->options.base + "mainScript.php"), [this](const httplib::Request& req, httplib::Response& res) {
    Reply reply = impl_->game.handle(req.body);
    res.status = reply.status;
    res.set_content(reply.body, reply.body.starts_with("{") ? "application/json" : "text/plain");
  });
  if (!impl_->options.staticDir.empty() && !http.set_mount_point(impl_->options.base, impl_->options.staticDir))
    throw engine::GameError("no static folder " + impl_->options.staticDir);
}

HttpServer::~HttpServer() { stop(); }

int HttpServer::bind() {
  auto& o = impl_->options;
  if (o.port == 0) return impl_->http.bind_to_any_port(o.host);
  return impl_->http.bind_to_port(o.host, o.port) ? o.port : -1;
}

void HttpServer::listen() { impl_->http.listen_after_bind(); }
void HttpServer::stop() { impl_->http.stop(); }
bool HttpServer::running() const { return impl_->http.is_running(); }

}  // namespace server
