#pragma once
// A blocking HTTP/1.1 client on one kept-alive loopback connection, for tests and benchmarks that need
// what a transport hides: the source address, bytes sent slowly or never, the moment the server closes.
// Sets TCP_NODELAY like the game's transport. Header-only, like GameServerProcess.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace server::testing {

struct HttpReply {
  int status = 0;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

class HttpClient {
 public:
  // Connects to 127.0.0.1:port, from the loopback address `from` when given (127.0.0.2, ...).
  explicit HttpClient(int port, const std::string& from = {}, double timeoutSeconds = 10) : timeout_(timeoutSeconds) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) return;
    int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    if (!from.empty()) {
      ::inet_pton(AF_INET, from.c_str(), &a.sin_addr);
      if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close();
        return;
      }
    }
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) close();
  }
  ~HttpClient() { close(); }
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  bool connected() const { return fd_ >= 0; }

  // False when the peer has gone.
  bool send(std::string_view bytes) {
    while (fd_ >= 0 && !bytes.empty()) {
      ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return fd_ >= 0;
  }

  static std::string postHead(std::string_view path, std::size_t length, std::string_view extraHeaders = {}) {
    return "POST " + std::string(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(length) + "\r\n" +
           std::string(extraHeaders) + "\r\n";
  }

  std::optional<HttpReply> post(std::string_view path, std::string_view body, std::string_view extraHeaders = {}) {
    if (!send(postHead(path, body.size(), extraHeaders)) || !send(body)) return std::nullopt;
    return read();
  }

  // One response; nothing when the connection ends first, the time-out passes or the reply does not read.
  std::optional<HttpReply> read() {
    auto deadline = Clock::now() + seconds(timeout_);
    std::size_t end;
    while ((end = buffer_.find("\r\n\r\n")) == std::string::npos)
      if (!fill(deadline)) return std::nullopt;
    HttpReply r;
    std::string_view head(buffer_.data(), end);
    if (head.size() < 12 || head.substr(0, 5) != "HTTP/") return std::nullopt;
    r.status = std::atoi(std::string(head.substr(9, 3)).c_str());
    std::size_t pos = head.find("\r\n");
    while (pos != std::string_view::npos && pos < head.size()) {
      std::size_t next = head.find("\r\n", pos + 2);
      std::string_view line = head.substr(pos + 2, (next == std::string_view::npos ? head.size() : next) - pos - 2);
      if (auto colon = line.find(':'); colon != std::string_view::npos) {
        std::string name(line.substr(0, colon));
        for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        r.headers[name] = std::string(value);
      }
      pos = next;
    }
    buffer_.erase(0, end + 4);
    std::size_t length = r.headers.count("content-length") ? std::strtoull(r.headers["content-length"].c_str(), nullptr, 10) : 0;
    while (buffer_.size() < length)
      if (!fill(deadline)) return std::nullopt;
    r.body = buffer_.substr(0, length);
    buffer_.erase(0, length);
    return r;
  }

  // True when the server ends the connection (end of stream or reset) within the time; bytes it sends
  // before that are dropped. The socket stays until close(), so another thread may still send on it.
  bool closedWithin(double limitSeconds) {
    auto deadline = Clock::now() + seconds(limitSeconds);
    while (fd_ >= 0 && !peerClosed_) {
      int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
      if (left <= 0) return false;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, left) <= 0) continue;
      char chunk[4096];
      if (::recv(fd_, chunk, sizeof chunk, 0) <= 0) peerClosed_ = true;
    }
    return true;
  }

  // Still open: the server has neither ended nor reset the connection (nothing is read).
  bool open() {
    if (fd_ < 0 || peerClosed_) return false;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return true;
    char c;
    return ::recv(fd_, &c, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
  }

  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  using Clock = std::chrono::steady_clock;
  static std::chrono::steady_clock::duration seconds(double s) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
  }
  bool fill(Clock::time_point deadline) {
    if (fd_ < 0) return false;
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    pollfd p{fd_, POLLIN, 0};
    if (left <= 0 || ::poll(&p, 1, left) <= 0) return false;
    char chunk[16384];
    ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return true;
  }

  int fd_ = -1;
  bool peerClosed_ = false;
  double timeout_;
  std::string buffer_;
};

}  // namespace server::testing
