/*
 * Serves HTTP with one event loop per worker thread, answering from handlers registered by exact
 * path and from one mounted folder. The first loop accepts connections and deals them out in turn,
 * and a connection then repeats header, body, dispatch and reply on its own loop. Handlers run
 * right on that loop, so a slow one holds up the other connections there. Routes and the mount are
 * read without a lock and have to be set before listen(). The order is bind(), then listen(),
 * which blocks until stop() is called from elsewhere and the last connection has ended.
 */
#include "server/HttpServer.h"

// Boost 1.74's Asio uses std::exchange under C++20 without including <utility> itself.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/base/Log.h"

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using SteadyClock = std::chrono::steady_clock;

namespace {

// Turns the options' fractional seconds into the clock's whole ticks, so 0.5 is a valid time-out.
SteadyClock::duration seconds(double s) {
  return std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(s));
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The path of a request target: the query dropped, "%XY" decoded ("+" stays, as in any URL path).
std::string decodePath(std::string_view target) {
  // Without a "?" find() gives npos, and substr() then keeps the whole target.
  target = target.substr(0, target.find('?'));
  std::string out;
  for (std::size_t i = 0; i < target.size(); ++i) {
    // An incomplete or non-hex escape such as "%4" or "%zz" is copied as it stands. Decoding
    // happens once: "%2e" becomes ".", but "%252e" becomes the text "%2e". Path checks must
    // therefore look at the decoded result.
    if (target[i] == '%' && i + 2 < target.size() && hexValue(target[i + 1]) >= 0 && hexValue(target[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(target[i + 1]) * 16 + hexValue(target[i + 2]));
      i += 2;
    } else {
      out += target[i];
    }
  }
  return out;
}

// A relative file path that stays inside the mounted folder: no empty, "." or ".." part, no backslash, no NUL.
bool safeRelativePath(std::string_view rel) {
  if (rel.empty()) return false;
  std::size_t start = 0;
  // The "<=" gives a trailing slash its empty last part: for "v3/" start reaches 3, the size, and
  // the part is empty, so the path is refused. For "v3" start becomes 3, past the size of 2, and
  // the loop ends.
  while (start <= rel.size()) {
    std::size_t end = rel.find('/', start);
    if (end == std::string_view::npos) end = rel.size();
    std::string_view part = rel.substr(start, end - start);
    // An empty first part also stands for a leading slash. Joining an absolute path to the mounted
    // folder would replace the folder instead of extending it.
    if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string_view::npos ||
        part.find('\0') != std::string_view::npos)
      return false;
    start = end + 1;
  }
  return true;
}

// "%g" drops needless zeros, so a log line says 10 rather than 10.000000.
std::string numberText(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

std::string contentTypeOf(const std::filesystem::path& file) {
  // The comparison is case-sensitive, so ".ZIP" falls through to the general binary type.
  std::string ext = file.extension().string();
  if (ext == ".zip") return "application/zip";
  if (ext == ".json") return "application/json";
  if (ext == ".txt") return "text/plain";
  return "application/octet-stream";
}

}  // namespace

struct HttpServer::Impl {
  explicit Impl(HttpOptions o) : options(std::move(o)) {
    // hardware_concurrency() may return 0 when the number is unknown; the clamp then gives 2
    // threads. A number set in the options is taken as it is.
    int n = options.threads > 0 ? options.threads
                                : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 2, 8);
    // The hint 1 says that a single thread runs each loop. Steps of one connection thus never
    // overlap, and its fields need no lock.
    for (int i = 0; i < n; ++i) ios.push_back(std::make_unique<asio::io_context>(1));
    acceptor.emplace(*ios[0]);
    acceptRetry.emplace(*ios[0]);
  }

  HttpOptions options;
  std::map<std::string, HttpHandler> posts, gets;
  std::string mountBase;
  std::filesystem::path mountDir;

  // Connection counts, and the live connections that stop() must reach.
  std::mutex mutex;
  int open = 0;
  // Entries are removed when their count falls to zero, so the map does not grow with every
  // address ever seen.
  std::map<std::string, int> perAddress;
  // The raw pointer is the key by which a destructor can still remove itself, when no shared
  // pointer to it exists any more. The weak pointers keep no connection alive.
  std::map<Connection*, std::weak_ptr<Connection>> live;
  std::mutex logMutex;
  SteadyClock::time_point lastWarning{};
  int warningsHeld = 0;

  std::atomic<bool> stopping{false};
  std::atomic<bool> serving{false};

  // One event loop per worker thread, and a connection stays on one: its steps never wait for another
  // thread to wake. Declared after what connections touch when they end, so they are destroyed first.
  std::vector<std::unique_ptr<asio::io_context>> ios;
  // Without these, run() would return as soon as a loop had no connection. stop() drops them so
  // that the loops can end.
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> keepRunning;
  // Touched only from the first loop, so it needs no lock.
  std::size_t nextIo = 0;
  // On the first loop.
  std::optional<tcp::acceptor> acceptor;
  std::optional<asio::steady_timer> acceptRetry;

  // At most one line a second, so a flood of hostile connections cannot flood the log.
  void warnThrottled(const std::string& line) {
    // A mutex of its own, because admit() calls this while holding the connection mutex; sharing
    // that one would deadlock.
    std::lock_guard<std::mutex> lock(logMutex);
    auto now = SteadyClock::now();
    // The zero time means that nothing was logged yet, so the first warning always passes. Held
    // warnings are only counted, and the next line that gets through reports their number.
    if (lastWarning != SteadyClock::time_point{} && now - lastWarning < std::chrono::seconds(1)) {
      ++warningsHeld;
      return;
    }
    engine::Log::warning("http: " + line +
                         (warningsHeld ? " (and " + std::to_string(warningsHeld) + " more in the last second)" : ""));
    lastWarning = now;
    warningsHeld = 0;
  }

  int addressLimit() const {
    // The product is formed in 64 bits so that a large limit cannot overflow. With 5 connections
    // and a share of 10 percent the division gives 0, and the floor of 1 still lets each address
    // in.
    return std::max(1, static_cast<int>(static_cast<long long>(options.maxConnections) * options.addressSharePercent / 100));
  }
  void accept();
  void admit(tcp::socket socket);
  void release(Connection* c, const std::string& address);
};

// One client connection: header deadline, body rate, then the reply; kept alive while the client asks.
class HttpServer::Connection : public std::enable_shared_from_this<HttpServer::Connection> {
 public:
  Connection(Impl& server, tcp::socket socket, std::string address)
      : server_(server), stream_(std::move(socket)), address_(std::move(address)) {}
  // A connection counts as open until the last callback holding it is gone, not merely until its
  // socket closes.
  ~Connection() { server_.release(this, address_); }

  void start() { readHeader(); }

  // From stop(): a connection waiting for or reading a request ends now; one being answered ends after
  // its reply.
  void stopIdle() {
    // Runs on the connection's own loop, so busy_ needs no lock. Cancelling completes the pending
    // read with an error, and that leads through fail() to close().
    if (!busy_) stream_.cancel();
  }

  asio::any_io_executor executor() { return stream_.get_executor(); }

 private:
  using Parser = http::request_parser<http::string_body>;

  const HttpOptions& options() const { return server_.options; }

  void readHeader() {
    busy_ = false;
    // Also ends a kept-alive connection whose last reply went out after stop() was called.
    if (server_.stopping) return close();
    // A parser reads one message, so each request gets a new one. buffer_ stays, since it may
    // already hold the start of the next request.
    parser_.emplace();
    parser_->body_limit(options().maxBodyBytes);
    // One deadline covers both the idle wait for a request and the reading of its headers.
    stream_.expires_after(seconds(options().headerTimeoutSeconds));
    // The pending callback's "self" is what keeps the connection alive between steps. When a step
    // starts nothing new, the object is destroyed.
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onHeader(ec); });
  }

  void onHeader(beast::error_code ec) {
    auto& req = parser_->get();
    // Nothing is inflated: a compressed body is refused before any of it is read.
    if ((!ec || ec == http::error::body_limit) && req.find(http::field::content_encoding) != req.end()) {
      server_.warnThrottled("refused a compressed request body from " + address_);
      // The unread body is still on its way and would be taken for the next request, so the
      // connection is not kept.
      return respond(simple(415, "compressed request bodies are not accepted"), false);
    }
    if (ec == http::error::body_limit) return tooLarge();
    if (ec) return fail(ec);
    // Such a client holds its body back until it is told to go on. Without this answer both sides
    // would wait until the deadline.
    if (req.version() >= 11 && beast::iequals(req[http::field::expect], "100-continue") && !parser_->is_done()) {
      // Static because async_write keeps only a reference to the bytes, which must outlive this
      // call.
      static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
      stream_.expires_after(seconds(options().writeTimeoutSeconds));
      return asio::async_write(stream_, asio::buffer(kContinue),
                               [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                 if (ec) return self->close();
                                 self->startBody();
                               });
    }
    startBody();
  }

  void startBody() {
    // The clock starts after the interim reply, so the time to send that does not count against
    // the body.
    bodyStart_ = SteadyClock::now();
    bodyBytes_ = 0;
    readBody();
  }

  // The body may take the grace time plus what its bytes so far allow at the minimum rate.
  void readBody() {
    if (parser_->is_done()) return dispatch();
    // With a grace of 10 s and a minimum of 1000 bytes a second, 5000 bytes received allow 15 s in
    // all. The deadline counts from the start of the body, so sending a byte now and then does not
    // renew it.
    double allowed = options().headerTimeoutSeconds + static_cast<double>(bodyBytes_) / options().minBodyBytesPerSecond;
    stream_.expires_at(bodyStart_ + seconds(allowed));
    http::async_read_some(stream_, buffer_, *parser_,
                          [self = shared_from_this()](beast::error_code ec, std::size_t n) { self->onBody(ec, n); });
  }

  void onBody(beast::error_code ec, std::size_t n) {
    if (ec == http::error::body_limit) return tooLarge();
    if (ec) return fail(ec);
    bodyBytes_ += n;
    readBody();
  }

  void tooLarge() {
    server_.warnThrottled("refused a request body over " + std::to_string(options().maxBodyBytes) + " bytes from " +
                          address_);
    respond(simple(413, "request body too large"), false);
  }

  void fail(beast::error_code ec) {
    // A kept-alive connection that stays idle and a client that goes away end quietly; a time-out within
    // a request is told; a request that does not read gets 400 first.
    if (ec == beast::error::timeout && parser_->got_some()) {
      // Whether the header was complete tells which of the two deadlines ran out.
      if (parser_->is_header_done())
        server_.warnThrottled("closed a connection from " + address_ + " whose body came slower than " +
                              numberText(options().minBodyBytesPerSecond) +
                              " bytes a second");
      else
        server_.warnThrottled("closed a connection from " + address_ + " whose request headers took over " +
                              numberText(options().headerTimeoutSeconds) + " s");
    }
    // Comparing categories picks out errors of the HTTP parser from those of the socket. The two
    // exceptions are in the same category but mean that the client closed its side, so they get no
    // reply.
    if (ec.category() == beast::error_code(http::error::end_of_stream).category() && ec != http::error::end_of_stream &&
        ec != http::error::partial_message)
      return respond(simple(400, "bad request"), false);
    close();
  }

  static http::response<http::string_body> simple(int status, std::string body) {
    http::response<http::string_body> res;
    res.result(static_cast<unsigned>(status));
    res.set(http::field::content_type, "text/plain");
    res.body() = std::move(body);
    return res;
  }

  void dispatch() {
    auto& req = parser_->get();
    // Once the server is stopping, the reply itself tells the client that the connection will
    // close.
    bool keepAlive = req.keep_alive() && !server_.stopping;
    bool head = req.method() == http::verb::head;
    HttpRequest request;
    request.method = std::string(req.method_string());
    request.path = decodePath(std::string_view(req.target().data(), req.target().size()));
    request.contentType = std::string(req[http::field::content_type]);
    // Only the body is moved out; the method, version and target of req are still read below.
    request.body = std::move(req.body());

    const HttpHandler* handler = nullptr;
    if (req.method() == http::verb::post) {
      auto it = server_.posts.find(request.path);
      if (it != server_.posts.end()) handler = &it->second;
    } else if (req.method() == http::verb::get || head) {
      auto it = server_.gets.find(request.path);
      if (it != server_.gets.end()) handler = &it->second;
      else if (serveFile(request.path, head, keepAlive, req.version())) return;
    }
    if (!handler) return respond(simple(404, "not found"), keepAlive, head, req.version());
    HttpResponse out;
    // An exception leaving this callback would pass out of the loop's run() and end its thread.
    // The details go to the log, and the client sees just "error".
    try {
      out = (*handler)(request);
    } catch (const std::exception& e) {
      engine::Log::error(std::string("http: handler failed: ") + e.what());
      out = HttpResponse{500, "error"};
    }
    auto res = simple(out.status, std::move(out.body));
    res.set(http::field::content_type, out.contentType);
    respond(std::move(res), keepAlive, head, req.version());
  }

  // True means that a reply has been started and the caller must not send another. Every failure
  // returns false and ends in the same 404, so a client cannot tell a refused path from a missing
  // file.
  bool serveFile(const std::string& path, bool head, bool keepAlive, unsigned version) {
    if (server_.mountBase.empty() || !path.starts_with(server_.mountBase)) return false;
    std::string_view rel = std::string_view(path).substr(server_.mountBase.size());
    if (!safeRelativePath(rel)) return false;
    std::filesystem::path file = server_.mountDir / std::filesystem::path(std::string(rel));
    std::error_code fec;
    // The overload with an error code does not throw, and a folder counts as no file.
    if (!std::filesystem::is_regular_file(file, fec)) return false;
    http::file_body::value_type body;
    beast::error_code ec;
    body.open(file.c_str(), beast::file_mode::scan, ec);
    if (ec) return false;
    if (head) {
      auto empty = std::make_shared<http::response<http::empty_body>>();
      empty->version(version);
      empty->result(http::status::ok);
      empty->set(http::field::content_type, contentTypeOf(file));
      // States the length a GET would have, although no body follows.
      empty->content_length(body.size());
      empty->keep_alive(keepAlive);
      write(empty);
      return true;
    }
    auto res = std::make_shared<http::response<http::file_body>>();
    res->version(version);
    res->result(http::status::ok);
    res->set(http::field::content_type, contentTypeOf(file));
    res->keep_alive(keepAlive);
    res->body() = std::move(body);
    // Takes the length from the opened file, so it has to come after the body is set.
    res->prepare_payload();
    write(res);
    return true;
  }

  void respond(http::response<http::string_body> res, bool keepAlive, bool head = false, unsigned version = 11) {
    res.version(version);
    res.keep_alive(keepAlive);
    if (head) {
      // The length has to be taken before the body is cleared for a HEAD reply.
      res.content_length(res.body().size());
      res.body().clear();
    } else {
      res.prepare_payload();
    }
    write(std::make_shared<http::response<http::string_body>>(std::move(res)));
  }

  // Written piece by piece, each piece within the write time-out, so a large file to a slow reader goes on
  // while a stalled one ends.
  template <class Message>
  void write(std::shared_ptr<Message> msg) {
    busy_ = true;
    using Serializer = http::serializer<false, typename Message::body_type, typename Message::fields_type>;
    // The serializer only refers to the message, so the callback of each piece holds both until
    // the last is written.
    auto sr = std::make_shared<Serializer>(*msg);
    writeSome(std::move(msg), std::move(sr));
  }

  template <class Message, class Serializer>
  void writeSome(std::shared_ptr<Message> msg, std::shared_ptr<Serializer> sr) {
    // Renewed for each piece: the limit is on one step, not on the whole transfer.
    stream_.expires_after(seconds(options().writeTimeoutSeconds));
    http::async_write_some(stream_, *sr, [self = shared_from_this(), msg, sr](beast::error_code ec, std::size_t) {
      if (ec) return self->close();
      if (!sr->is_done()) return self->writeSome(msg, sr);
      if (msg->keep_alive()) return self->readHeader();
      self->close();
    });
  }

  void close() {
    // Errors are ignored here, since the client may already be gone and the socket is closed
    // either way.
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    stream_.close();
  }

  Impl& server_;
  beast::tcp_stream stream_;
  // Kept as text, because a closed socket can no longer tell its peer and release() needs the same
  // key that admit() counted.
  std::string address_;
  beast::flat_buffer buffer_;
  std::optional<Parser> parser_;
  bool busy_ = false;
  SteadyClock::time_point bodyStart_{};
  std::size_t bodyBytes_ = 0;
};

void HttpServer::Impl::accept() {
  // The loop is chosen before the connection arrives. With 4 loops, the fifth connection is back
  // on the first.
  auto& loop = *ios[nextIo++ % ios.size()];
  acceptor->async_accept(loop, [this](beast::error_code ec, tcp::socket socket) {
    // After stop() nothing starts a new accept, so the first loop can run out of work.
    if (!acceptor->is_open() || ec == asio::error::operation_aborted) return;
    if (ec) {
      // Out of descriptors and the like: wait a little rather than spin.
      engine::Log::warning("http: accept failed: " + ec.message());
      acceptRetry->expires_after(std::chrono::milliseconds(100));
      acceptRetry->async_wait([this](beast::error_code ec) {
        if (!ec) accept();
      });
      return;
    }
    admit(std::move(socket));
    accept();
  });
}

void HttpServer::Impl::admit(tcp::socket socket) {
  beast::error_code ec;
  // Fails when the client has already left; nothing has been counted yet, so there is nothing to
  // undo.
  auto remote = socket.remote_endpoint(ec);
  if (ec) return;
  std::string address = remote.address().to_string();
  std::shared_ptr<Connection> c;
  {
    // Checking and counting happen under one lock, because connections on other loops release
    // theirs at the same time.
    std::lock_guard<std::mutex> lock(mutex);
    auto& mine = perAddress[address];
    if (stopping || open >= options.maxConnections || mine >= addressLimit()) {
      // Closed at once: the socket goes out of scope.
      if (!stopping)
        warnThrottled("closed a connection from " + address + " at once: " + std::to_string(open) + " open, " +
                      std::to_string(mine) + " from that address");
      // The lookup above created an entry for a new address; a refused one must not leave it
      // behind.
      if (mine == 0) perAddress.erase(address);
      return;
    }
    ++open;
    ++mine;
    socket.set_option(tcp::no_delay(true), ec);  // replies are small: no waiting for the peer's delayed ACK
    c = std::make_shared<Connection>(*this, std::move(socket), address);
    live[c.get()] = c;
  }
  // Called on the first loop's thread, so the first step is handed to the loop that the connection
  // belongs to.
  asio::dispatch(c->executor(), [c] { c->start(); });
}

void HttpServer::Impl::release(Connection* c, const std::string& address) {
  std::lock_guard<std::mutex> lock(mutex);
  live.erase(c);
  --open;
  auto it = perAddress.find(address);
  if (it != perAddress.end() && --it->second <= 0) perAddress.erase(it);
}

HttpServer::HttpServer(HttpOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

HttpServer::~HttpServer() { stop(); }

void HttpServer::post(const std::string& path, HttpHandler handler) { impl_->posts[path] = std::move(handler); }
void HttpServer::get(const std::string& path, HttpHandler handler) { impl_->gets[path] = std::move(handler); }

// There is one mounted folder, and a second call replaces it. The base has to end in "/": with
// "/game" the rest of a path would start with a slash and be refused as an empty part.
bool HttpServer::mount(const std::string& base, const std::string& dir) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return false;
  impl_->mountBase = base;
  impl_->mountDir = dir;
  return true;
}

const HttpOptions& HttpServer::options() const { return impl_->options; }

// Returns the port actually bound, which matters when port 0 lets the system choose one, or -1 on
// failure.
int HttpServer::bind() {
  auto& o = impl_->options;
  beast::error_code ec;
  auto address = asio::ip::make_address(o.host, ec);
  if (ec) return -1;
  tcp::endpoint endpoint(address, static_cast<unsigned short>(o.port));
  auto& a = *impl_->acceptor;
  a.open(endpoint.protocol(), ec);
  // Lets a restarted server bind again while old connections on the port are still timing out.
  // Each further step runs only if the ones before it succeeded.
  if (!ec) a.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) a.bind(endpoint, ec);
  if (!ec) a.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    // Leaves the acceptor closed, so a later listen() returns at once.
    a.close(ec);
    return -1;
  }
  return a.local_endpoint().port();
}

void HttpServer::listen() {
  auto& im = *impl_;
  if (im.stopping || !im.acceptor->is_open()) return;
  // Has to come before the loops run: they have no connections yet, and run() would return
  // immediately.
  for (auto& io : im.ios) im.keepRunning.push_back(asio::make_work_guard(*io));
  asio::post(*im.ios[0], [&im] { im.accept(); });
  std::vector<std::thread> workers;
  im.serving = true;
  // The calling thread runs the first loop itself, so one thread fewer is started than there are
  // loops.
  for (std::size_t i = 1; i < im.ios.size(); ++i) workers.emplace_back([&im, i] { im.ios[i]->run(); });
  im.ios[0]->run();
  for (auto& w : workers) w.join();
  im.serving = false;
}

void HttpServer::stop() {
  auto& im = *impl_;
  // Set before the work is posted, so connections accepted in the meantime are already refused.
  im.stopping = true;
  // The acceptor and its timer belong to the first loop and are closed there. stop() itself
  // returns without waiting; the end of listen() shows that the connections are gone.
  asio::post(*im.ios[0], [&im] {
    beast::error_code ec;
    im.acceptor->close(ec);
    im.acceptRetry->cancel();
    // Taken under the lock, posted outside it: a connection that ends here releases itself under that lock.
    std::vector<std::shared_ptr<Connection>> connections;
    {
      std::lock_guard<std::mutex> lock(im.mutex);
      // lock() gives null for a connection already being destroyed and waiting for this mutex, so
      // it is passed over.
      for (auto& [raw, weak] : im.live)
        if (auto c = weak.lock()) connections.push_back(std::move(c));
    }
    // Each connection is stopped on its own loop, and the captured pointer keeps it alive until
    // that has run.
    for (auto& c : connections) asio::post(c->executor(), [c] { c->stopIdle(); });
    // Each loop ends once its last connection has.
    im.keepRunning.clear();
  });
}

bool HttpServer::running() const { return impl_->serving; }

}  // namespace server
