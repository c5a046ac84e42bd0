#pragma once
// Web transfers: form POSTs, byte downloads and HEAD checks. Game code talks to WebTransport; the
// libcurl transport does real HTTP, the fake transport scripts outcomes for unit tests. Transfers
// complete only inside poll(), which the frame loop calls once per frame on the main thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// How a transfer ended. A network failure (no connection, name resolution, a failed or timed-out
// transfer, unreadable data) is told apart from an HTTP error status, which reached the server.
enum class WebOutcome { InProgress, Success, ConnectionError, HttpError, DataError };
const char* webOutcomeName(WebOutcome outcome);

using FormFields = std::vector<std::pair<std::string, std::string>>;

struct WebRequest {
  enum class Method { Get, Post, Head };
  Method method = Method::Get;
  std::string url;
  FormFields form;             // Post: sent URL-encoded as UTF-8, in this order
  double timeoutSeconds = 0;   // whole-transfer limit; 0 uses the transport's connect and idle limits

  static WebRequest post(std::string url, FormFields form);
  static WebRequest get(std::string url);
  static WebRequest head(std::string url, double timeoutSeconds);
};

// One transfer, shared by the caller and the transport. Read it once done() holds.
class WebTransfer {
 public:
  explicit WebTransfer(WebRequest request) : request_(std::move(request)) {}

  const WebRequest& request() const { return request_; }
  bool done() const { return outcome_ != WebOutcome::InProgress; }
  WebOutcome outcome() const { return outcome_; }
  bool succeeded() const { return outcome_ == WebOutcome::Success; }
  bool networkFailure() const { return outcome_ == WebOutcome::ConnectionError || outcome_ == WebOutcome::DataError; }
  bool httpError() const { return outcome_ == WebOutcome::HttpError; }
  long status() const { return status_; }  // 0 when no HTTP reply came
  const std::vector<std::uint8_t>& body() const { return body_; }
  std::string text() const { return std::string(body_.begin(), body_.end()); }
  const std::string& error() const { return error_; }  // empty on success

  std::size_t bytesReceived() const { return received_; }
  std::size_t bytesTotal() const { return total_; }  // 0 while unknown
  float progress() const;                             // 0..1; 1 once done

  // Ends a running transfer as a connection error at the next poll.
  void abort() { abortRequested_ = true; }
  bool abortRequested() const { return abortRequested_; }

  // For transports.
  void finish(WebOutcome outcome, long status, std::vector<std::uint8_t> body, std::string error);
  void setProgress(std::size_t received, std::size_t total) {
    received_ = received;
    total_ = total;
  }

 private:
  WebRequest request_;
  WebOutcome outcome_ = WebOutcome::InProgress;
  long status_ = 0;
  std::vector<std::uint8_t> body_;
  std::string error_;
  std::size_t received_ = 0;
  std::size_t total_ = 0;
  bool abortRequested_ = false;
};

using WebTransferPtr = std::shared_ptr<WebTransfer>;

class WebTransport {
 public:
  virtual ~WebTransport() = default;
  // Starts a transfer; it completes in a later poll(), never inside start().
  virtual WebTransferPtr start(WebRequest request) = 0;
  // Moves transfers on and completes the finished ones.
  virtual void poll() = 0;
  virtual std::size_t running() const = 0;

  WebTransferPtr postForm(std::string url, FormFields form) { return start(WebRequest::post(std::move(url), std::move(form))); }
  WebTransferPtr download(std::string url) { return start(WebRequest::get(std::move(url))); }
  WebTransferPtr head(std::string url, double timeoutSeconds) { return start(WebRequest::head(std::move(url), timeoutSeconds)); }
};

// The limits of transfers without a time-out of their own, and the reply size cap.
struct WebSettings {
  double connectTimeoutSeconds = 15;  // cannot connect within this: network failure
  double idleTimeoutSeconds = 30;     // receives nothing for this long: network failure
  std::size_t maxBodyBytes = 256u << 20;  // a longer reply is unreadable data
  int maxRedirects = 5;
};

// Percent-encoding of UTF-8 text as in a URL-encoded form (unreserved characters kept, space as "+").
std::string urlEncode(std::string_view text);
// The reverse: "+" is a space, "%XY" a byte; a malformed escape stays as written.
std::string urlDecode(std::string_view text);
std::string encodeForm(const FormFields& form);
// "a=1&b=2" (an optional leading "?"): pairs split at "&", key and value at the first "=", both decoded.
// Pairs keep their order; an empty piece is skipped.
FormFields parseQuery(std::string_view query);

}  // namespace engine
