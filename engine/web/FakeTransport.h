#pragma once
// A scripted transport for unit tests: every request is recorded, and each gets the next scripted
// reply (or the handler's answer). Replies land in poll(), after the scripted number of polls.
#include <deque>
#include <functional>
#include <optional>

#include "engine/web/Web.h"

namespace engine {

struct FakeReply {
  WebOutcome outcome = WebOutcome::Success;
  long status = 200;
  std::string body;
  std::string error;
  int polls = 1;  // polls until it completes (1: the next poll)

  static FakeReply ok(std::string body, int polls = 1);
  static FakeReply http(long status, std::string body = {});
  static FakeReply noConnection(std::string error = "Cannot connect to destination host");
  static FakeReply unreadable(std::string error = "Unreadable data");
  // Never completes until released by FakeTransport::release().
  static FakeReply held();
};

class FakeTransport : public WebTransport {
 public:
  using Handler = std::function<std::optional<FakeReply>(const WebRequest&)>;

  // Replies are taken in order by requests whose URL contains the pattern (empty: any request).
  void push(FakeReply reply, std::string urlContains = {});
  // Asked first; std::nullopt falls through to the scripted replies.
  void setHandler(Handler handler) { handler_ = std::move(handler); }
  // With nothing scripted a request gets this (by default a connection error).
  void setDefault(FakeReply reply) { default_ = std::move(reply); }

  WebTransferPtr start(WebRequest request) override;
  void poll() override;
  std::size_t running() const override { return live_.size(); }

  // Every request started, in order.
  const std::vector<WebRequest>& sent() const { return sent_; }
  void clearSent() { sent_.clear(); }
  // Completes held transfers with this reply at the next poll.
  void release(FakeReply reply);

 private:
  struct Live {
    WebTransferPtr transfer;
    FakeReply reply;
    bool held = false;
  };
  struct Scripted {
    std::string urlContains;
    FakeReply reply;
  };
  Handler handler_;
  std::deque<Scripted> script_;
  FakeReply default_ = FakeReply::noConnection("no scripted reply");
  std::vector<WebRequest> sent_;
  std::vector<Live> live_;
};

}  // namespace engine
