#pragma once
// The HTTP layer of the game server, on Boost.Beast: routes by exact path, static files under a base, and
// the limits that keep slow, idle or hostile clients from holding it. Every connection is asynchronous,
// so one that sends nothing costs a socket and a timer, never a thread. Handlers run on the worker
// threads and may block (the database); they must be thread-safe.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace server {

struct HttpOptions {
  std::string host = "127.0.0.1";
  int port = 0;                          // 0: any free port
  int threads = 0;                       // workers; 0: the cores, at least 2 and at most 8
  std::size_t maxBodyBytes = 1u << 20;   // a longer body gets 413 and is not read
  double headerTimeoutSeconds = 10;      // the request's headers must arrive within this; also the idle limit
                                         // of a kept-alive connection
  double minBodyBytesPerSecond = 1024;   // a body arriving slower (after a grace of headerTimeoutSeconds) is dropped
  double writeTimeoutSeconds = 10;       // for each write of a reply
  int maxConnections = 512;              // open at once; more are closed as they come
  int addressSharePercent = 25;          // of maxConnections, for one client address (at least 1 connection)
};

struct HttpRequest {
  std::string method;
  std::string path;  // percent-decoded, without the query
  std::string contentType;
  std::string body;
};

struct HttpResponse {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain";
};

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

class HttpServer {
 public:
  explicit HttpServer(HttpOptions options = {});
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Routes, set before listen(): the decoded path must match exactly. A GET route answers HEAD as well.
  void post(const std::string& path, HttpHandler handler);
  void get(const std::string& path, HttpHandler handler);
  // GET and HEAD below `base` ("/", "/game/") serve the files of `dir`; false when `dir` is no folder.
  bool mount(const std::string& base, const std::string& dir);

  // Binds; the port bound, or -1.
  int bind();
  // Serves until stop(); blocks. Returns at once when stop() came first.
  void listen();
  // From any thread: no new connections; idle ones close, busy ones after their reply.
  void stop();
  bool running() const;

  const HttpOptions& options() const;

 private:
  struct Impl;
  class Connection;
  std::unique_ptr<Impl> impl_;
};

}  // namespace server
